#include "GuiTestSupport.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QTimer>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace zxf::test {

void WhenModalOpens(std::function<void(QDialog *)> answer, int timeoutMs)
{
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
        EXPECT_TRUE(WaitFor([dialog] { return dialog->isActiveWindow(); })) << "the dialog never became active";
        answer(dialog);
    });
}

void TypeKeys(const QString &keys)
{
    QTest::keyClicks(QApplication::focusWidget(), keys);
}

void PressKey(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
}

QString FocusedName()
{
    return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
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
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(10);
    }
    return true;
}

} // namespace zxf::test
