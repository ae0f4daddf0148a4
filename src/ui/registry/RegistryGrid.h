#pragma once

#include <QTableView>

namespace zxf {

// The grid of the registry window: whole rows, and a multi-selection that only Ctrl (a row on
// or off) and Shift (a run of rows) make. A plain click or key moves the current row and clears
// the selection, so that a command acts on the selected rows when there are any and on the
// current row otherwise.
class TRegistryGrid : public QTableView
{
    Q_OBJECT
public:
    explicit TRegistryGrid(QWidget *parent = nullptr);

protected:
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex &index,
                                                         const QEvent *event = nullptr) const override;
};

} // namespace zxf
