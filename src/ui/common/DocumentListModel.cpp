/*
 * The base of the document lists. A clicked check box is not stored here but reported through
 * checkEdited. A drag carries this model's address and the dragged row, and a drop reports the
 * move through moveRequested. resetWith keeps the reset balanced even when the change throws, and
 * permuteRows checks the permutation and moves persistent indexes so that the view's rows follow
 * their elements.
 */
#include "ui/common/DocumentListModel.h"

#include "core/Error.h"

#include <QDataStream>
#include <QIODevice>
#include <QMimeData>

#include <algorithm>

namespace zxf {

DocumentListModel::DocumentListModel(const QString &dragMimeType, QObject *parent)
    : QAbstractTableModel(parent)
    , m_dragMimeType(dragMimeType)
{}

Qt::ItemFlags DocumentListModel::flags(const QModelIndex &index) const
{
    // The invalid root index accepts drops, so a drop between rows or past the end is possible.
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
    if (index.column() == CheckColumn)
        flags |= Qt::ItemIsUserCheckable;
    return flags;
}

bool DocumentListModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::CheckStateRole || index.column() != CheckColumn
        || !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return false;
    // Any state other than Qt::Checked counts as unchecked. True is returned even though nothing
    // changes here; the mark changes only when the window applies it through setChecks.
    const bool checked = value.toInt() == Qt::Checked;
    if (checked != isChecked(index.row()))
        emit checkEdited(index.row(), checked);
    return true;
}

QStringList DocumentListModel::mimeTypes() const { return {m_dragMimeType}; }

// The data names the model the drag started in, so that a list takes its own rows only and a
// row from another window is refused.
QMimeData *DocumentListModel::mimeData(const QModelIndexList &indexes) const
{
    if (indexes.isEmpty() || !indexes.first().isValid())
        return nullptr;
    QByteArray payload;
    QDataStream out(&payload, QIODevice::WriteOnly);
    // The address is only compared later, never used to reach the model; it tells this model apart
    // from others in the same process.
    out << quintptr(this) << qint32(indexes.first().row());
    auto *data = new QMimeData;
    data->setData(m_dragMimeType, payload);
    return data;
}

int DocumentListModel::draggedRow(const QMimeData *data) const
{
    if (!data || !data->hasFormat(m_dragMimeType))
        return -1;
    QDataStream in(data->data(m_dragMimeType));
    quintptr source = 0;
    qint32 dragged = -1;
    in >> source >> dragged;
    // Refuses data from another model, data that cannot be read, and a row no longer in range.
    if (in.status() != QDataStream::Ok || source != quintptr(this) || dragged < 0 || dragged >= rowCount())
        return -1;
    return dragged;
}

bool DocumentListModel::canDropMimeData(const QMimeData *data, Qt::DropAction, int, int, const QModelIndex &) const
{
    return draggedRow(data) >= 0;
}

bool DocumentListModel::dropMimeData(const QMimeData *data, Qt::DropAction, int row, int, const QModelIndex &parent)
{
    const int dragged = draggedRow(data);
    if (dragged < 0)
        return false;
    // Dropped on a row: that row's place; between rows: the row below; past the end: the last.
    int target = parent.isValid() ? parent.row() : row;
    // For example, with 5 rows a drop past the end arrives as row -1 and becomes 4.
    if (target < 0 || target >= rowCount())
        target = rowCount() - 1;
    // A drop onto the dragged row itself is accepted but asks for nothing.
    if (target != dragged)
        emit moveRequested(dragged, target);
    return true;
}

Qt::DropActions DocumentListModel::supportedDropActions() const { return Qt::CopyAction | Qt::MoveAction; }

Qt::DropActions DocumentListModel::supportedDragActions() const
{
    // Copy: the drop itself moves the element, the view must not remove the dragged row.
    return Qt::CopyAction;
}

void DocumentListModel::resetWith(const std::function<void()> &change)
{
    beginResetModel();
    // afterReset and endResetModel also run when the change throws, so the view is never left
    // inside a reset; the exception is then passed on.
    try {
        change();
    } catch (...) {
        afterReset();
        endResetModel();
        throw;
    }
    afterReset();
    endResetModel();
}

void DocumentListModel::permuteRows(const std::vector<int> &from, const std::function<void()> &reorder,
                                    const QString &error)
{
    std::vector<int> to(from.size(), -1);
    // to is the inverse of from; an out-of-range or repeated entry leaves a -1 behind. For
    // example, {1,1,0} gives {2,1,-1} and is refused.
    for (std::size_t i = 0; i < from.size(); ++i)
        if (from[i] >= 0 && std::size_t(from[i]) < to.size())
            to[std::size_t(from[i])] = int(i);
    if (from.size() != std::size_t(rowCount()) || std::find(to.begin(), to.end(), -1) != to.end())
        throw Error(error);
    // Taken before reorder, then each index is moved to row to[old row] in the same column, which
    // keeps the current row with its element.
    const QModelIndexList persistent = persistentIndexList();
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    reorder();
    QModelIndexList moved;
    moved.reserve(persistent.size());
    for (const QModelIndex &old : persistent)
        moved << index(to[std::size_t(old.row())], old.column());
    changePersistentIndexList(persistent, moved);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

} // namespace zxf
