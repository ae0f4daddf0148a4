#pragma once

#include <QObject>

namespace zxf {

// Gives the keyboard back to the window a dialog was opened from once the dialog closes. A
// desktop's window manager does that itself; without one (a bare X server, a remote session
// without a desktop, the offscreen platform) no window stays active and the clerk's next keys
// go nowhere until a click.
class DialogFocusReturn : public QObject
{
    Q_OBJECT
public:
    // Watches every dialog of the application from now on; once per run.
    static void Install();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace zxf
