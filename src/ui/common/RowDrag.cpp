/*
 * Packs a dragged row as the source model's address plus the row number into a QDataStream payload
 * under the caller's MIME type. Decoding refuses a missing format, a broken stream, another
 * model's address or a row out of range.
 */
#include "ui/common/RowDrag.h"

#include <QAbstractItemModel>
#include <QDataStream>
#include <QIODevice>
#include <QMimeData>

namespace zxf {

QMimeData *RowDragData(const QString &mimeType, const QAbstractItemModel *model, int row)
{
    QByteArray payload;
    QDataStream out(&payload, QIODevice::WriteOnly);
    out << quintptr(model) << qint32(row);
    auto *data = new QMimeData;
    data->setData(mimeType, payload);
    return data;
}

int DraggedRow(const QMimeData *data, const QString &mimeType, const QAbstractItemModel *model)
{
    if (!data || !data->hasFormat(mimeType))
        return -1;
    QDataStream in(data->data(mimeType));
    quintptr source = 0;
    qint32 dragged = -1;
    in >> source >> dragged;
    if (in.status() != QDataStream::Ok || source != quintptr(model) || dragged < 0 || dragged >= model->rowCount())
        return -1;
    return dragged;
}

int RowDropTarget(const QAbstractItemModel *model, int row, const QModelIndex &parent)
{
    const int target = parent.isValid() ? parent.row() : row;
    // A drop past the end gives row -1, which maps to the last row: with 5 rows, row 4. An empty
    // model yields -1.
    return target < 0 || target >= model->rowCount() ? model->rowCount() - 1 : target;
}

} // namespace zxf
