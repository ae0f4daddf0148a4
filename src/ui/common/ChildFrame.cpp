/*
 * Helpers for an MDI child's frame: reading the frame's window state as 0, 1 or 2, moving it to
 * the top-left corner, and adding a command that belongs to both the child and a menu.
 */
#include "ui/common/ChildFrame.h"

#include <QAction>
#include <QMdiSubWindow>
#include <QMenu>

namespace zxf {

int ChildFrameState(const QWidget *child)
{
    const QWidget *frame = qobject_cast<QMdiSubWindow *>(child->parentWidget());
    const QWidget *window = frame ? frame : child;
    // Maximized is checked before minimized.
    return window->isMaximized() ? 2 : window->isMinimized() ? 1 : 0;
}

void MoveChildFrameTopLeft(QWidget *child)
{
    if (auto *frame = qobject_cast<QMdiSubWindow *>(child->parentWidget()); frame && !frame->isMaximized())
        frame->move(0, 0);
}

QAction *AddChildCommand(QWidget *child, QMenu *menu, const char *name, const QString &text,
                         const QKeySequence &shortcut)
{
    auto *action = new QAction(text, child);
    action->setObjectName(QLatin1String(name));
    action->setShortcut(shortcut);
    // The shortcut fires only while the focus is inside this child, so equal shortcuts in other
    // open children do not clash.
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    child->addAction(action);
    menu->addAction(action);
    return action;
}

} // namespace zxf
