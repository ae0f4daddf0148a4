#pragma once

class QTabWidget;

namespace zxf {

// Ctrl+Tab and Ctrl+Shift+Tab turn the pages of a dialog whichever of its controls has the
// focus. Left to the tab widget, they work only from controls that pass them on: a drop-down
// list keeps them, and a multi-document area takes them from every widget below it (a dialog
// of an order window included) to switch its own windows.
void AddPageKeys(QTabWidget *pages);

} // namespace zxf
