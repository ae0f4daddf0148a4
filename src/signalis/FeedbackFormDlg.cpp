/*
 * Runs the shared feedback window. It wires the given controls, collects the fields, applies the
 * subclass's check, and on success builds the request and posts it on a worker thread while a
 * local event loop keeps the windows painting. The subclass supplies check, request and
 * failureText. Without a prior setSignalis, send posts nothing and shows the failure text. The
 * window is accepted after every attempted send that passed the checks.
 */
#include "signalis/FeedbackFormDlg.h"

#include "signalis/SignalisBoxes.h"

#include <QApplication>
#include <QEventLoop>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <atomic>
#include <thread>

namespace zxf {

namespace {

// The timer checks the worker's flag at this interval, so the loop ends at most about this long
// after the work does.
constexpr int FinishPollMs = 5;

// The wait cursor while the post runs, restored whatever happens.
class WaitCursor
{
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

} // namespace

bool RunOffTheEventLoop(const std::function<bool()> &work)
{
    bool result = false;
    std::atomic<bool> finished = false;
    // result and finished are captured by reference and stay alive because join runs before the
    // return; an exception from work counts as false.
    std::thread worker([&] {
        try {
            result = work();
        } catch (...) {
            result = false;
        }
        finished.store(true, std::memory_order_release);
    });
    // The loop looks for the end itself: the worker touches no Qt object, so nothing of the
    // loop is shared between the threads but the flag.
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (finished.load(std::memory_order_acquire))
            loop.quit();
    });
    poll.start(FinishPollMs);
    // Keeping user input out while waiting stops a second click from starting another send, while
    // paint and timer events still run.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    worker.join(); // also when the application quit the loop early
    return result;
}

TFeedbackFormDlg::TFeedbackFormDlg(QWidget *parent) : QDialog(parent)
{
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
}

void TFeedbackFormDlg::setUpControls(const Controls &controls)
{
    m_controls = controls;
    // The digits-only pattern also accepts an empty text, so an empty phone is left to the checks.
    m_controls.PhoneEdit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_controls.PhoneEdit));
    m_controls.btnUpdate->setDefault(true);
    connect(m_controls.btnUpdate, &QPushButton::clicked, this, [this] { GuardedHandler(this, [this] { send(); }); });
    connect(m_controls.btnClose, &QPushButton::clicked, this, &QDialog::reject);
}

void TFeedbackFormDlg::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    m_controls.CustomerEdit->setFocus();
}

FeedbackFields TFeedbackFormDlg::fields() const
{
    FeedbackFields fields;
    fields.customer = m_controls.CustomerEdit->text();
    fields.name = m_controls.NameEdit->text();
    fields.phone = m_controls.PhoneEdit->text();
    fields.email = m_controls.EMailEdit->text();
    // Memo is null in windows without a question, and the question then stays empty.
    if (m_controls.Memo != nullptr)
        fields.question = m_controls.Memo->toPlainText();
    return fields;
}

QWidget *TFeedbackFormDlg::control(FeedbackField field) const
{
    switch (field) {
    case FeedbackField::Customer: return m_controls.CustomerEdit;
    case FeedbackField::Name: return m_controls.NameEdit;
    case FeedbackField::Phone: return m_controls.PhoneEdit;
    case FeedbackField::Email: return m_controls.EMailEdit;
    case FeedbackField::Question: return m_controls.Memo;
    }
    // Reached only for a value outside the enum; send tests for null before moving the focus.
    return nullptr;
}

void TFeedbackFormDlg::send()
{
    const FeedbackFields entered = fields();
    if (const auto problem = check(entered)) {
        ShowErrorBox(this, problem->message);
        if (QWidget *field = control(problem->field))
            field->setFocus();
        return;
    }
    bool sent = false;
    if (FSignalis) {
        const TRequestDTO record = request(entered);
        // The local copy keeps the service alive for the worker even if setSignalis replaces it
        // during the wait.
        const std::shared_ptr<ISignalis> service = FSignalis;
        WaitCursor wait;
        // The lambda captures service and record by reference; both stay in scope until
        // RunOffTheEventLoop returns, because it joins the worker.
        setEnabled(false);
        sent = RunOffTheEventLoop([&] { return PostFeedback(*service, record); });
        setEnabled(true);
    }
    if (sent)
        ShowInfoBox(this, FeedbackSentText);
    else
        ShowErrorBox(this, failureText());
    accept();
}

} // namespace zxf
