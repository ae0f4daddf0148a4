#pragma once

#include "DemoInstallation.h"
#include "ui/common/MessageBoxes.h"

#include <QStringList>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

class QDialog;
class QWidget;

namespace zxf::test {

// Answers the next modal dialog that opens: `answer` runs on it from the event loop (find
// controls, click, accept or reject). Fails the test when none opened in time.
void WhenModalOpens(std::function<void(QDialog *)> answer, int timeoutMs = 5000);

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
