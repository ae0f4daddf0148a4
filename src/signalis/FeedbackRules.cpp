/*
 * Holds the widget-free rules of the feedback windows. The checks return the first problem in
 * window order, and the request builders fill the feedback part; PostFeedback sends the record
 * synchronously. Each text written into the record first goes through a round trip to code page
 * 1251, so the record holds only what that code page can carry. The window runs the checks before
 * it builds and posts the request.
 */
#include "signalis/FeedbackRules.h"

#include "signalis/AnsiText.h"

#include <QRegularExpression>

namespace zxf {

namespace {

constexpr int NewsTextLength = 100;

QString RequiredFieldText(const char *caption)
{
    // The caption is UTF-8 source text, and fromUtf8 keeps its Cyrillic letters.
    return QStringLiteral("Необходимо заполнить поле \"%1\"").arg(QString::fromUtf8(caption));
}

const QString InvalidEmailText = QStringLiteral("Пожалуйста, введите корректный email адрес");

std::optional<FeedbackProblem> CheckCommonFields(const FeedbackFields &fields)
{
    // The order decides where the focus goes: the organisation first, then the contact person,
    // then the phone.
    if (fields.customer.isEmpty())
        return FeedbackProblem{FeedbackField::Customer, RequiredFieldText("Наименование организации")};
    if (fields.name.isEmpty())
        return FeedbackProblem{FeedbackField::Name, RequiredFieldText("Контактное лицо")};
    if (fields.phone.isEmpty())
        return FeedbackProblem{FeedbackField::Phone, RequiredFieldText("Номер телефона")};
    return std::nullopt;
}

// The record keeps code page 1251 texts: characters outside it do not survive.
QString Ansi(const QString &text)
{
    // Encodes and then decodes, so the result is exactly the text the record will carry.
    const QByteArray bytes = ToAnsi(text);
    return FromAnsi(bytes.constData(), bytes.size());
}

TRequestDTO WithFeedback(TRequestDTO request, TTypeOfFeedBack kind, const FeedbackFields &fields)
{
    // The feedback part is reset first, so News and Question from an earlier record are cleared;
    // WithQuestion sets them afterwards.
    request.feedback = TFeedBackDTO();
    request.feedback.typefeedback = kind;
    request.feedback.Email = Ansi(fields.email);
    request.feedback.Customer = Ansi(fields.customer);
    request.feedback.Name = Ansi(fields.name);
    request.feedback.Phone = Ansi(fields.phone);
    return request;
}

} // namespace

QString RemoveHTMLTags(const QString &text)
{
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    // The copy is edited, and the input stays unchanged. Each match stops at the first '>', so
    // "<b>Hi</b>" becomes "Hi".
    return QString(text).remove(tag);
}

bool IsValidEmail(const QString &email)
{
    // anchoredPattern requires the whole text to match, not just a part of it.
    static const QRegularExpression rule(QRegularExpression::anchoredPattern(QStringLiteral(
        R"((([^<>()\[\]\\.,;:\s@"]+(\.[^<>()\[\]\\.,;:\s@"]+)*)|(".+"))@((\[[0-9]{1,3}\.[0-9]{1,3}\.[0-9]{1,3}\.[0-9]{1,3}])|(([a-zA-Z\-0-9]+\.)+[a-zA-Z]{2,})))")));
    return rule.match(email).hasMatch();
}

std::optional<FeedbackProblem> CheckUpdateRequest(const FeedbackFields &fields)
{
    if (auto problem = CheckCommonFields(fields))
        return problem;
    // An empty e-mail passes here, and only a non-empty one is checked against the rule.
    if (!fields.email.isEmpty() && !IsValidEmail(fields.email))
        return FeedbackProblem{FeedbackField::Email, InvalidEmailText};
    return std::nullopt;
}

std::optional<FeedbackProblem> CheckQuestion(const FeedbackFields &fields)
{
    if (auto problem = CheckCommonFields(fields))
        return problem;
    if (fields.email.isEmpty())
        return FeedbackProblem{FeedbackField::Email, RequiredFieldText("E-mail")};
    if (!IsValidEmail(fields.email))
        return FeedbackProblem{FeedbackField::Email, InvalidEmailText};
    if (fields.question.isEmpty())
        return FeedbackProblem{FeedbackField::Question, RequiredFieldText("Вопрос")};
    return std::nullopt;
}

QString QuestionNewsText(const TInfoDTO &item)
{
    // For example, a tag-free text of 250 characters gives its first 100 characters plus "..."
    // (103 in all), and a 40-character text still gets the "...".
    return RemoveHTMLTags(item.text).left(NewsTextLength) + QLatin1String("...");
}

TRequestDTO WithUpdateRequest(TRequestDTO request, const FeedbackFields &fields)
{
    return WithFeedback(std::move(request), TTypeOfFeedBack::tfUpdate, fields);
}

TRequestDTO WithQuestion(TRequestDTO request, const FeedbackFields &fields, const TInfoDTO &item)
{
    request = WithFeedback(std::move(request), TTypeOfFeedBack::tfQuestion, fields);
    request.feedback.News = Ansi(QuestionNewsText(item));
    request.feedback.Question = Ansi(fields.question);
    return request;
}

bool PostFeedback(ISignalis &signalis, const TRequestDTO &request)
{
    // The record is copied into a new shared const object for the call.
    return signalis.ExecutePost(QStringLiteral("sendmessage"),
                                std::make_shared<const TRequestDTO>(request), {0, 0});
}

} // namespace zxf
