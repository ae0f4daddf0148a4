#pragma once

#include <QString>

class QAbstractItemModel;
class QMimeData;
class QModelIndex;

namespace zxf {

// Rows dragged within one list: the data names the model the drag started in, so that a list
// takes its own rows only and a row from another window is refused.
QMimeData *RowDragData(const QString &mimeType, const QAbstractItemModel *model, int row);
// The dragged row, or -1 when the data is no row of this model.
int DraggedRow(const QMimeData *data, const QString &mimeType, const QAbstractItemModel *model);
// The row a drop lands on: the row under the mouse; between rows the row below; past the end
// the last row.
int RowDropTarget(const QAbstractItemModel *model, int row, const QModelIndex &parent);

} // namespace zxf
