#pragma once

class QWidget;

namespace zxf {

// The order and selection windows: a window resized while visible makes its state (normal,
// minimised, maximised) the firm setting "TechnologOrderWinState" that the next window opens
// with.
void StoreDocumentWindowState(const QWidget *child);
// Moves the window's frame to the top left corner of the main window's area, unless maximised.
void PlaceAtFrameCorner(QWidget *child);

} // namespace zxf
