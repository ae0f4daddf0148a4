#pragma once

#include "DemoInstallation.h"
#include "ui/common/MessageBoxes.h"

#include <QStringList>
#include <QWidget>
#include <QtTest/QTest>
#include <gtest/gtest.h>
#include <functional>

class QDialog;
class QWidget;

namespace zxf {
class ReportPreviewDialog;
}

namespace zxf::test {

// Answers the next modal dialog that opens: `answer` runs on it from the event loop (find
// controls, click, accept or reject). Fails the test when none opened in time.
void WhenModalOpens(std::function<void(QDialog *)> answer, int timeoutMs = 5000);

// The same once the dialog is the active window, so that keys reach its focused control.
void WhenModalIsActive(std::function<void(QDialog *)> answer);

// Lets `use` look at the report preview once it shows the laid-out report, then closes it.
void WhenPreviewShows(const std::function<void(ReportPreviewDialog &)> &use);

// Keys as a user's keystrokes go: to the widget that has the focus (any alphabet).
void TypeKeys(const QString &keys);
void TypeKeys(QWidget *widget, const QString &keys);
void PressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// The object name of the widget that has the focus; empty when none has.
QString FocusedName();

// The control of that name in a dialog; a test failure when it has none.
template <typename T>
T *Child(const QWidget *parent, const char *name)
{
    T *found = parent->findChild<T *>(QLatin1String(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// The texts of the boxes shown since the last call.
QStringList TakeBoxTexts();

// The control of that object name below parent; fails the test when there is none.
template <typename T = QWidget>
T *FindControl(QWidget *parent, const char *name)
{
    T *found = parent->findChild<T *>(QString::fromLatin1(name));
    if (!found)
        ADD_FAILURE() << "no control " << name;
    return found;
}

// Processes events until `done` holds or the time is over; true when it held.
bool WaitFor(const std::function<bool()> &done, int timeoutMs = 5000);

} // namespace zxf::test
