#pragma once

#include <QString>
#include <exception>

class QWidget;

namespace zxf {

// The message boxes of the library's windows (the program's boxes are not reachable from
// here).
void ShowErrorBox(QWidget *parent, const QString &text);
void ShowInfoBox(QWidget *parent, const QString &text);

// Runs a window's handler; an error is shown in an error box instead of passing through the
// event loop.
template <typename Handler>
void GuardedHandler(QWidget *parent, Handler &&handler)
{
    try {
        handler();
    } catch (const std::exception &error) {
        ShowErrorBox(parent, QString::fromUtf8(error.what()));
    } catch (...) {
        ShowErrorBox(parent, QStringLiteral("Неизвестная ошибка"));
    }
}

} // namespace zxf
