/*
 * Switches the grid between whole-row and single-cell selection and selects the current index
 * again. When moving to rows, the Rows flag widens that selection to the whole row.
 */
#include "ui/common/GridSelection.h"

#include <QItemSelectionModel>
#include <QTableView>

namespace zxf {

void ToggleWholeRowSelection(QTableView *grid)
{
    const bool rows = grid->selectionBehavior() == QAbstractItemView::SelectRows;
    grid->setSelectionBehavior(rows ? QAbstractItemView::SelectItems : QAbstractItemView::SelectRows);
    QItemSelectionModel::SelectionFlags flags = QItemSelectionModel::ClearAndSelect;
    if (!rows)
        flags |= QItemSelectionModel::Rows;
    if (grid->currentIndex().isValid())
        grid->selectionModel()->select(grid->currentIndex(), flags);
}

} // namespace zxf
