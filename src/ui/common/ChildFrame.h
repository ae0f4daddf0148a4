#pragma once

class QAction;
class QKeySequence;
class QMenu;
class QString;
class QWidget;

namespace zxf {

// What the MDI frame around a child window does the same for every kind of child.

// The frame's state as the firm setting "TechnologOrderWinState" keeps it: 0 normal,
// 1 minimized, 2 maximized (the child's own state when it has no frame).
int ChildFrameState(const QWidget *child);
// Moves the child's frame to the top-left corner of the frame area unless it is maximized.
void MoveChildFrameTopLeft(QWidget *child);
// A command of a child window's menus, owned by the child: its shortcut works in this window
// alone, as several windows of a kind may be open.
QAction *AddChildCommand(QWidget *child, QMenu *menu, const char *name, const QString &text,
                         const QKeySequence &shortcut);

} // namespace zxf
