#include "ui/common/ChildFrame.h"

#include <QMdiSubWindow>

namespace zxf {

int ChildFrameState(const QWidget *child)
{
    const QWidget *frame = qobject_cast<QMdiSubWindow *>(child->parentWidget());
    const QWidget *window = frame ? frame : child;
    return window->isMaximized() ? 2 : window->isMinimized() ? 1 : 0;
}

void MoveChildFrameTopLeft(QWidget *child)
{
    if (auto *frame = qobject_cast<QMdiSubWindow *>(child->parentWidget()); frame && !frame->isMaximized())
        frame->move(0, 0);
}

} // namespace zxf
