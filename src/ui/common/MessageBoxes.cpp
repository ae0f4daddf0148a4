/*
 * Shows messages and questions as modal boxes. Each box is parented to the active modal widget, or
 * else to the active window, and the cursor is turned to the arrow while the box is up. In testing
 * mode (setTesting) no box is shown. Instead each text is recorded for takeBoxes, and each
 * question is answered from the queue filled by setNextAnswer. When the queue is empty, each
 * question has its own default answer. Beeps sound in both modes. setTesting clears both the queue
 * and the recorded boxes.
 */
#include "ui/common/MessageBoxes.h"

#include "ui/common/BtnDlg2.h"

#include <QApplication>
#include <QCursor>
#include <QMessageBox>
#include <QPushButton>

#include <deque>

namespace zxf {

namespace {

// File-wide state shared by every sink. Only setTesting resets all three.
bool g_testing = false;
std::deque<DialogMessageSink::Answer> g_answers;
QList<DialogMessageSink::Box> g_boxes;

DialogMessageSink::Answer takeAnswer(DialogMessageSink::Answer fallback)
{
    // An empty queue gives the caller's default: Ok for confirm, Button1 for askTwoButtons and Yes
    // for askYesNoCancel.
    if (g_answers.empty())
        return fallback;
    const auto answer = g_answers.front();
    g_answers.pop_front();
    return answer;
}

// The arrow while a box is up; the cursor that was shown comes back afterwards.
class ArrowWhileShown
{
public:
    ArrowWhileShown()
    {
        // Only an override cursor of another shape, such as a busy cursor, is replaced. With no
        // override nothing is pushed.
        const QCursor *current = QGuiApplication::overrideCursor();
        m_active = current && current->shape() != Qt::ArrowCursor;
        if (m_active)
            QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
    }
    ~ArrowWhileShown()
    {
        // Restores only what the constructor pushed, so the override stack stays balanced.
        if (m_active)
            QGuiApplication::restoreOverrideCursor();
    }
    ArrowWhileShown(const ArrowWhileShown &) = delete;
    ArrowWhileShown &operator=(const ArrowWhileShown &) = delete;

private:
    bool m_active = false;
};

QWidget *boxParent()
{
    // A modal widget is preferred, so the box opens above a dialog that is already showing.
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}

QString boxTitle(MessageSink::Kind kind)
{
    switch (kind) {
    case MessageSink::Kind::Warning: return QStringLiteral("Предупреждение");
    case MessageSink::Kind::Error: return QStringLiteral("Ошибка");
    case MessageSink::Kind::Info: return QStringLiteral("Информация");
    // A plain message has no title and no icon.
    case MessageSink::Kind::Plain: break;
    }
    return QString();
}

QMessageBox::Icon boxIcon(MessageSink::Kind kind)
{
    switch (kind) {
    case MessageSink::Kind::Warning: return QMessageBox::Warning;
    case MessageSink::Kind::Error: return QMessageBox::Critical;
    case MessageSink::Kind::Info: return QMessageBox::Information;
    case MessageSink::Kind::Plain: break;
    }
    return QMessageBox::NoIcon;
}

void record(MessageSink::Kind kind, const QString &text)
{
    g_boxes.append({kind, text});
}

} // namespace

QString DialogMessageSink::displayText(const QString &text)
{
    // "\r\n" is replaced before a lone '\r', so "a\r\nb" becomes "a\nb" and not "a\n\nb".
    QString shown = text;
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

void DialogMessageSink::show(Kind kind, const QString &text)
{
    // The warning sounds the exclamation, the error the asterisk; the others are silent.
    if (kind == Kind::Warning || kind == Kind::Error)
        QApplication::beep();
    // The beep has already sounded, so tests go through the same sound path as real boxes.
    if (g_testing) {
        record(kind, text);
        return;
    }
    ArrowWhileShown arrow;
    QMessageBox box(boxIcon(kind), boxTitle(kind), displayText(text), QMessageBox::Ok, boxParent());
    box.setObjectName(QStringLiteral("MessageBox"));
    box.exec();
}

bool DialogMessageSink::confirm(const QString &text, bool abortButton)
{
    // Only the abort variant beeps.
    if (abortButton)
        QApplication::beep();
    if (g_testing) {
        record(Kind::Plain, text);
        // Only an Ok answer confirms. Any other queued answer counts as refusal.
        return takeAnswer(Answer::Ok) == Answer::Ok;
    }
    ArrowWhileShown arrow;
    QMessageBox box(QMessageBox::Question, QStringLiteral("Подтверждение"), displayText(text),
                    QMessageBox::Ok | (abortButton ? QMessageBox::Abort : QMessageBox::Cancel), boxParent());
    box.setObjectName(QStringLiteral("ConfirmBox"));
    box.setDefaultButton(QMessageBox::Ok);
    return box.exec() == QMessageBox::Ok;
}

int DialogMessageSink::askTwoButtons(const QString &text, const QString &caption1, const QString &caption2,
                                     const QString &title)
{
    QApplication::beep();
    if (g_testing) {
        record(Kind::Plain, text);
        // Button1 and Ok give 1 and Button2 gives 2. Any other answer gives 0.
        switch (takeAnswer(Answer::Button1)) {
        case Answer::Button1:
        case Answer::Ok: return 1;
        case Answer::Button2: return 2;
        default: return 0;
        }
    }
    ArrowWhileShown arrow;
    TBtnDlg2 dialog(text, caption1, caption2, title, boxParent());
    return dialog.Execute();
}

DialogMessageSink::Answer DialogMessageSink::askYesNoCancel(const QString &text)
{
    if (g_testing) {
        record(Kind::Plain, text);
        // Yes and Ok give Yes and No gives No. Any other answer gives Cancel.
        switch (takeAnswer(Answer::Yes)) {
        case Answer::Yes:
        case Answer::Ok: return Answer::Yes;
        case Answer::No: return Answer::No;
        default: return Answer::Cancel;
        }
    }
    ArrowWhileShown arrow;
    QMessageBox box(QMessageBox::Question, QStringLiteral("Подтверждение"), displayText(text),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, boxParent());
    box.setObjectName(QStringLiteral("ConfirmBox"));
    box.setDefaultButton(QMessageBox::Yes);
    // Any result other than Yes or No, including closing the box, counts as Cancel.
    switch (box.exec()) {
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    default: return Answer::Cancel;
    }
}

void DialogMessageSink::setTesting(bool on)
{
    g_testing = on;
    g_answers.clear();
    g_boxes.clear();
}

bool DialogMessageSink::testing() { return g_testing; }

void DialogMessageSink::setNextAnswer(Answer answer) { g_answers.push_back(answer); }

QList<DialogMessageSink::Box> DialogMessageSink::takeBoxes()
{
    QList<Box> boxes;
    // Swapping hands over the recorded boxes and leaves the record empty for the next check.
    boxes.swap(g_boxes);
    return boxes;
}

} // namespace zxf
