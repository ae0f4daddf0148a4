#pragma once

class QWidget;

namespace zxf {

// What the MDI frame around a child window does the same for every kind of child.

// The frame's state as the firm setting "TechnologOrderWinState" keeps it: 0 normal,
// 1 minimized, 2 maximized (the child's own state when it has no frame).
int ChildFrameState(const QWidget *child);
// Moves the child's frame to the top-left corner of the frame area unless it is maximized.
void MoveChildFrameTopLeft(QWidget *child);

} // namespace zxf
