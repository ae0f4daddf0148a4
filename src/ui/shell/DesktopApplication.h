#pragma once

#include <QApplication>

namespace zxf {

// The program's application object: an exception that a handler let through is shown in the
// error box here instead of reaching the event loop.
class TDesktopApplication : public QApplication
{
    Q_OBJECT
public:
    TDesktopApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};

// What every desktop run sets once (the program and the GUI tests alike): the message boxes
// as the message sink, the number and date formats, the icon theme, the window icon.
void InitDesktopEnvironment();

} // namespace zxf
