#pragma once

#include "signalis/FeedbackRules.h"
#include "signalis/ISignalis.h"

#include <QDialog>
#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace zxf {

// What the update-request and question windows share: the four contact fields (the phone
// takes digits only), the focus on the organisation when the window opens, the checks when
// the user sends (an error box and the focus on the first field that fails; the window stays
// open), the post to the service's "sendmessage" endpoint, and the box that tells how it went.
// The window closes after the post whether it succeeded or not.
class TFeedbackFormDlg : public QDialog
{
    Q_OBJECT
public:
    // The contact fields, the question memo (none in the update request) and the send button.
    struct Controls
    {
        QLineEdit *CustomerEdit = nullptr;
        QLineEdit *NameEdit = nullptr;
        QLineEdit *PhoneEdit = nullptr;
        QLineEdit *EMailEdit = nullptr;
        QPlainTextEdit *Memo = nullptr;
        QPushButton *btnUpdate = nullptr;
        QPushButton *btnClose = nullptr;
    };

protected:
    explicit TFeedbackFormDlg(QWidget *parent);

    void setUpControls(const Controls &controls);
    // The first failing check, or none.
    virtual std::optional<FeedbackProblem> check(const FeedbackFields &fields) const = 0;
    // The record to send, with its feedback part filled from the fields.
    virtual TRequestDTO request(const FeedbackFields &fields) const = 0;
    virtual QString failureText() const = 0;

    void setSignalis(std::shared_ptr<ISignalis> signalis) { FSignalis = std::move(signalis); }
    const std::shared_ptr<ISignalis> &signalis() const { return FSignalis; }
    void showEvent(QShowEvent *event) override;

private:
    FeedbackFields fields() const;
    QWidget *control(FeedbackField field) const;
    void send();

    Controls m_controls;
    std::shared_ptr<ISignalis> FSignalis;
};

// Runs work on a thread of its own while the calling thread's event loop goes on without
// user input, so a slow service never freezes the program's windows; the result of work.
bool RunOffTheEventLoop(const std::function<bool()> &work);

} // namespace zxf
