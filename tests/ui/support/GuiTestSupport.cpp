/*
 * Implements the GUI test helpers. Modal dialogs are answered by polling timers that run inside
 * the dialog's own event loop, keys go to the focused widget, and recorded message boxes are
 * drained for comparison.
 */
#include "GuiTestSupport.h"

#include "ui/reports/ReportPreviewDialog.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QTimer>
#include <memory>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace zxf::test {

void WhenModalOpens(std::function<void(QDialog *)> answer, int timeoutMs)
{
    // The timer has no parent and deletes itself once it has answered or given up. The deadline is
    // shared, so every copy of the lambda sees the same one. Polling every 10 ms lets the answer
    // run from the event loop that Execute starts.
    auto *timer = new QTimer;
    auto deadline = std::make_shared<QDeadlineTimer>(timeoutMs);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, deadline, answer] {
        if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
            timer->deleteLater();
            answer(dialog);
            return;
        }
        if (deadline->hasExpired()) {
            timer->deleteLater();
            ADD_FAILURE() << "no modal dialog opened";
        }
    });
    timer->start(10);
}

void WhenModalIsActive(std::function<void(QDialog *)> answer)
{
    WhenModalOpens([answer](QDialog *dialog) {
        // Activation can lag behind the modal widget appearing. Waiting for it lets later key
        // events reach the dialog's focused control.
        EXPECT_TRUE(WaitFor([dialog] { return dialog->isActiveWindow(); })) << "the dialog never became active";
        answer(dialog);
    });
}

void TypeKeys(const QString &keys)
{
    TypeKeys(QApplication::focusWidget(), keys);
}

void TypeKeys(QWidget *widget, const QString &keys)
{
    // QTest knows the keys of ASCII characters only; any other character (Cyrillic) arrives as
    // the text of a key event, as a keyboard layout delivers it.
    for (const QChar c : keys) {
        if (c.unicode() < 128)
            QTest::keyClick(widget, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

void PressKey(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
}

QString FocusedName()
{
    return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
}

void WhenPreviewShows(const std::function<void(ReportPreviewDialog &)> &use)
{
    auto *timer = new QTimer;
    auto deadline = std::make_shared<QDeadlineTimer>(30000);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, deadline, use] {
        // The preview counts as shown only once its document has pages, so use sees the laid-out
        // report. It is then rejected to end its event loop.
        auto *preview = qobject_cast<ReportPreviewDialog *>(QApplication::activeModalWidget());
        if (preview && !preview->document().pages.empty()) {
            timer->deleteLater();
            use(*preview);
            static_cast<QDialog *>(preview)->reject();
        } else if (deadline->hasExpired()) {
            timer->deleteLater();
            ADD_FAILURE() << "no preview opened";
        }
    });
    timer->start(10);
}

QStringList TakeBoxTexts()
{
    QStringList texts;
    for (const auto &box : DialogMessageSink::takeBoxes())
        texts << box.text;
    return texts;
}

bool WaitFor(const std::function<bool()> &done, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    // qWait keeps processing events between checks, so done may depend on timers and repaints.
    // done is tested once before the deadline is read.
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(10);
    }
    return true;
}

} // namespace zxf::test
