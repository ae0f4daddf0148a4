/*
 * Stores an order or selection window's frame state in the setup and moves a frame to the top-left
 * corner of the MDI area.
 */
#include "ui/common/ChildWindowPlacement.h"

#include "config/Setup.h"

#include <QMdiSubWindow>

namespace zxf {

void StoreDocumentWindowState(const QWidget *child)
{
    // A hidden window, or a missing setup, stores nothing. Otherwise a maximized frame stores 2,
    // minimized 1 and normal 0.
    if (!child->isVisible() || !SetupExists())
        return;
    const QWidget *frame = qobject_cast<QMdiSubWindow *>(child->parentWidget());
    const QWidget *window = frame ? frame : child;
    Setup().TechnologOrderWinState = window->isMaximized() ? 2 : window->isMinimized() ? 1 : 0;
}

void PlaceAtFrameCorner(QWidget *child)
{
    if (auto *frame = qobject_cast<QMdiSubWindow *>(child->parentWidget()); frame && !frame->isMaximized())
        frame->move(0, 0);
}

} // namespace zxf
