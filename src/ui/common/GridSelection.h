#pragma once

class QTableView;

namespace zxf {

// F3 of the list windows: switches the grid between whole-row and single-cell selection and
// selects the current cell or row accordingly.
void ToggleWholeRowSelection(QTableView *grid);

} // namespace zxf
