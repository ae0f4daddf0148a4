/*
 * Drives modal windows from a test without blocking it. A polling timer waits on the event loop
 * for the active modal widget of a named class and hands it to a callback, so a test arms its
 * answer first and then starts the blocking call. WhenBoxOpens builds on this to record and
 * dismiss message boxes. TypeText feeds key events, WaitFor spins the event loop until a condition
 * holds, and TopLevelWindow finds a shown window by object name.
 */
#include "ModalAnswers.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTimer>
#include <QtTest/QTest>
#include <gtest/gtest.h>
#include <memory>

void WhenModalOpens(const char *className, std::function<void(QWidget *)> answer, int timeoutMs)
{
    // The timer has no parent and outlives this call; it deletes itself with deleteLater once it
    // answers or gives up. The deadline is shared so the copied lambda can read it.
    auto *timer = new QTimer;
    auto deadline = std::make_shared<QDeadlineTimer>(timeoutMs);
    const QByteArray wanted(className);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, deadline, answer, wanted] {
        QWidget *modal = QApplication::activeModalWidget();
        // inherits needs the full class name with its namespace, such as zxf::TUpdateInfoDlg in
        // the callers.
        if (modal != nullptr && modal->isVisible() && modal->inherits(wanted.constData())) {
            timer->deleteLater();
            answer(modal);
            return;
        }
        if (deadline->hasExpired()) {
            timer->deleteLater();
            ADD_FAILURE() << "no " << wanted.constData() << " opened";
        }
    });
    timer->start(10);
}

void WhenBoxOpens(QStringList *texts, int timeoutMs)
{
    WhenModalOpens(
        "QMessageBox",
        [texts](QWidget *widget) {
            auto *box = static_cast<QMessageBox *>(widget);
            texts->append(box->text());
            box->button(QMessageBox::Ok)->click();
        },
        timeoutMs);
}

void TypeText(QWidget *widget, const QString &text)
{
    for (const QChar character : text) {
        // Digits get their own key code and other characters Key_unknown; the character itself
        // travels as the event text, which is what an edit inserts.
        const int key = character.isDigit() ? Qt::Key_0 + character.digitValue() : Qt::Key_unknown;
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(character));
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(character));
        QApplication::sendEvent(widget, &press);
        QApplication::sendEvent(widget, &release);
    }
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

QWidget *TopLevelWindow(const QString &objectName)
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == objectName && widget->isVisible())
            return widget;
    }
    return nullptr;
}
