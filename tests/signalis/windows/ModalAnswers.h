#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

// Answers the next modal window of a class (a dialog or a message box) from the event loop,
// once it is shown: answer runs on it (find controls, click, close). A test failure when none
// opens within the time.
void WhenModalOpens(const char *className, std::function<void(QWidget *)> answer, int timeoutMs = 10000);

// Notes the text of the next message box into texts and presses its OK button.
void WhenBoxOpens(QStringList *texts, int timeoutMs = 10000);

// Types text into the widget key by key, as a keyboard would (also letters outside ASCII).
void TypeText(QWidget *widget, const QString &text);

// Processes events until done holds or the time is over; true when it held.
bool WaitFor(const std::function<bool()> &done, int timeoutMs = 10000);

// The visible top-level window of that object name, or null.
QWidget *TopLevelWindow(const QString &objectName);
