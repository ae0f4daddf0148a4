#include "ui/common/DialogFocusReturn.h"

#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace zxf {

namespace {

// The window that takes the keys after a dialog: the next dialog of a sequence when one is up,
// else the dialog's own window, else the program's main window.
QWidget *nextActiveWindow(QWidget *owner)
{
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    if (owner && owner->isVisible())
        return owner;
    for (QWidget *window : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow *>(window) && window->isVisible())
            return window;
    return nullptr;
}

void returnKeyboard(QWidget *owner)
{
    // A window manager may have done it already.
    if (const QWidget *active = QApplication::activeWindow(); active && active->isVisible())
        return;
    if (QWidget *window = nextActiveWindow(owner))
        window->activateWindow();
}

} // namespace

void DialogFocusReturn::Install()
{
    static DialogFocusReturn *watcher = nullptr;
    if (watcher)
        return;
    watcher = new DialogFocusReturn;
    watcher->setParent(qApp);
    qApp->installEventFilter(watcher);
}

bool DialogFocusReturn::eventFilter(QObject *watched, QEvent *event)
{
    // A dialog closed by the program (OK, Cancel, Escape), not one the desktop hid or minimised.
    if (event->type() != QEvent::Hide || event->spontaneous() || !watched->isWidgetType())
        return false;
    const auto *dialog = static_cast<QWidget *>(watched);
    if (!dialog->isWindow() || dialog->windowType() != Qt::Dialog)
        return false;
    QPointer<QWidget> owner = dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr;
    // After the close has run its course: a next dialog of a sequence is up by then.
    QTimer::singleShot(0, this, [owner] { returnKeyboard(owner); });
    return false;
}

} // namespace zxf
