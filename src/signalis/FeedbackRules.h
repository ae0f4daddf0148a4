#pragma once

#include "signalis/ISignalis.h"
#include "signalis/InfoDTO.h"
#include "signalis/RequestDTO.h"

#include <QString>
#include <optional>

namespace zxf {

// What the update-request and question windows check, fill and send. The windows show the
// messages and move the focus; everything else is here, without widgets.

// The four edits of both windows and the question memo.
struct FeedbackFields
{
    QString customer;
    QString name;
    QString phone;
    QString email;
    QString question; // question window only
};

enum class FeedbackField { Customer, Name, Phone, Email, Question };

struct FeedbackProblem
{
    FeedbackField field; // where the focus goes
    QString message;     // the error box text
};

// Every match of "<[^>]*>" removed.
QString RemoveHTMLTags(const QString &text);
// The e-mail rule of both windows, applied to the whole text.
bool IsValidEmail(const QString &email);
// The first failing check in window order, or none. The update request allows an empty
// e-mail; the question requires it and a question text.
std::optional<FeedbackProblem> CheckUpdateRequest(const FeedbackFields &fields);
std::optional<FeedbackProblem> CheckQuestion(const FeedbackFields &fields);

// The news text a question refers to: the item's text without tags, cut to 100 characters,
// followed by "...".
QString QuestionNewsText(const TInfoDTO &item);
// The request record with its feedback part filled for an update request or a question.
TRequestDTO WithUpdateRequest(TRequestDTO request, const FeedbackFields &fields);
TRequestDTO WithQuestion(TRequestDTO request, const FeedbackFields &fields, const TInfoDTO &item);
// Sends the record to the "sendmessage" endpoint synchronously, with read-marks 0 and 0.
bool PostFeedback(ISignalis &signalis, const TRequestDTO &request);

// Box texts of the windows, exactly as the users know them.
inline const QString FeedbackSentText =
    QStringLiteral("Ваш запрос отправлен!\n\rС Вами свяжутся в ближайшее время.");
inline const QString UpdateRequestFailedText = QStringLiteral("Ошибка отправки заявки");
// The question window has always spelled it so.
inline const QString QuestionFailedText = QStringLiteral("Ошибка отравки заявки");

} // namespace zxf
