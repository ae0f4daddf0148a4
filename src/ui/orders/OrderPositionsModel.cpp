#include "ui/orders/OrderPositionsModel.h"

#include "core/DisplayFormat.h"
#include "core/Error.h"
#include "core/Money.h"
#include "core/SpecStream.h"
#include "engine/Construction.h"
#include "orders/Order.h"
#include "ui/common/RowDrag.h"

#include <QMimeData>

#include <algorithm>

namespace zxf {

namespace {

constexpr int kMoneyDecimals = 4;

} // namespace

const QString OrderPositionsModel::DragMimeType = QStringLiteral("application/x-zorvex-order-row");

OrderPositionsModel::OrderPositionsModel(TzxfOrder &order, QObject *parent)
    : QAbstractTableModel(parent)
    , m_order(order)
{}

void OrderPositionsModel::setCurrencyName(const QString &name)
{
    if (name == m_currencyName)
        return;
    m_currencyName = name;
    headerChanged();
}

int OrderPositionsModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : m_order.Count(); }

int OrderPositionsModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : ColumnCount; }

QString OrderPositionsModel::money(const Money &amount) const
{
    return FormatMoney(amount, kMoneyDecimals, m_currencyName).trimmed();
}

QVariant OrderPositionsModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const TzxfConstruction &position = *m_order.Positions(index.row());
    const int column = index.column();
    if (role == Qt::CheckStateRole && column == CheckColumn)
        return position.Included ? Qt::Checked : Qt::Unchecked;
    if (role == Qt::TextAlignmentRole)
        return column >= WidthColumn && column != NameColumn ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                                                             : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    switch (column) {
    case PosNoColumn:
        return position.PosNo;
    case WidthColumn:
    case HeightColumn: {
        std::int32_t width = 0;
        std::int32_t height = 0;
        position.GetSize(width, height);
        return QString::number(column == WidthColumn ? width : height);
    }
    case CountColumn:
        return QString::number(position.Count);
    case NameColumn:
        return position.Name;
    case PriceColumn:
        return money(position.Cost);
    case CostColumn:
        return money(position.UnitsCost());
    default:
        return {};
    }
}

QVariant OrderPositionsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::TextAlignmentRole)
        return section >= WidthColumn && section != NameColumn ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                                                               : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    static const char *const titles[ColumnCount] = {"[..]",   "Позиция",      "Ширина", "Высота",
                                                    "Кол-во", "Наименование", "Цена",   "Стоимость"};
    return QString::fromUtf8(titles[section]);
}

Qt::ItemFlags OrderPositionsModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
    if (index.column() == CheckColumn)
        flags |= Qt::ItemIsUserCheckable;
    return flags;
}

bool OrderPositionsModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::CheckStateRole || index.column() != CheckColumn
        || !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return false;
    const bool included = value.toInt() == Qt::Checked;
    if (included != m_order.Positions(index.row())->Included)
        emit includedEdited(index.row(), included);
    return true;
}

QStringList OrderPositionsModel::mimeTypes() const { return {DragMimeType}; }

QMimeData *OrderPositionsModel::mimeData(const QModelIndexList &indexes) const
{
    if (indexes.isEmpty() || !indexes.first().isValid())
        return nullptr;
    return RowDragData(DragMimeType, this, indexes.first().row());
}

bool OrderPositionsModel::canDropMimeData(const QMimeData *data, Qt::DropAction, int, int, const QModelIndex &) const
{
    return DraggedRow(data, DragMimeType, this) >= 0;
}

bool OrderPositionsModel::dropMimeData(const QMimeData *data, Qt::DropAction, int row, int, const QModelIndex &parent)
{
    const int dragged = DraggedRow(data, DragMimeType, this);
    if (dragged < 0)
        return false;
    const int target = RowDropTarget(this, row, parent);
    if (target != dragged)
        emit moveRequested(dragged, target);
    return true;
}

Qt::DropActions OrderPositionsModel::supportedDropActions() const { return Qt::CopyAction | Qt::MoveAction; }

Qt::DropActions OrderPositionsModel::supportedDragActions() const
{
    // Copy: the drop itself moves the position, the view must not remove the dragged row.
    return Qt::CopyAction;
}

QByteArray OrderPositionsModel::positionRecord(const TzxfConstruction &position)
{
    SpecStream stream;
    position.Backup(stream);
    return stream.data();
}

void OrderPositionsModel::restorePosition(TzxfConstruction &position, const QByteArray &record)
{
    SpecStream stream(record);
    position.Restore(stream);
}

void OrderPositionsModel::resetWith(const std::function<void()> &change)
{
    beginResetModel();
    try {
        change();
    } catch (...) {
        endResetModel();
        throw;
    }
    endResetModel();
}

void OrderPositionsModel::insertRecords(int index, const QList<QByteArray> &records)
{
    if (records.isEmpty())
        return;
    // Every record is read before the rows appear, so a damaged one inserts nothing.
    TzxfOrder scratch;
    for (const QByteArray &record : records)
        restorePosition(*scratch.AddPosition(), record);
    beginInsertRows({}, index, index + int(records.size()) - 1);
    for (int i = 0; i < scratch.Count(); ++i)
        restorePosition(*m_order.InsertPosition(index + i), records.at(i));
    endInsertRows();
}

void OrderPositionsModel::removePositions(int index, int count)
{
    if (count <= 0)
        return;
    beginRemoveRows({}, index, index + count - 1);
    for (int i = index + count - 1; i >= index; --i)
        m_order.DeletePosition(i);
    endRemoveRows();
}

void OrderPositionsModel::replaceRecord(int index, const QByteArray &record)
{
    restorePosition(*m_order.Positions(index), record);
    emit dataChanged(this->index(index, 0), this->index(index, ColumnCount - 1));
}

void OrderPositionsModel::setIncluded(const QList<int> &rows, const QList<bool> &values)
{
    for (qsizetype i = 0; i < rows.size(); ++i) {
        m_order.Positions(rows.at(i))->Included = values.at(i);
        emit dataChanged(index(rows.at(i), CheckColumn), index(rows.at(i), CheckColumn), {Qt::CheckStateRole});
    }
}

void OrderPositionsModel::permute(const std::vector<int> &from)
{
    std::vector<int> to(from.size(), -1);
    for (std::size_t i = 0; i < from.size(); ++i)
        if (from[i] >= 0 && std::size_t(from[i]) < to.size())
            to[std::size_t(from[i])] = int(i);
    if (from.size() != std::size_t(rowCount()) || std::find(to.begin(), to.end(), -1) != to.end())
        throw Error(QStringLiteral("Неверный порядок позиций"));
    const QModelIndexList persistent = persistentIndexList();
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    m_order.PermutePositions(from);
    QModelIndexList moved;
    moved.reserve(persistent.size());
    for (const QModelIndex &old : persistent)
        moved << index(to[std::size_t(old.row())], old.column());
    changePersistentIndexList(persistent, moved);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void OrderPositionsModel::headerChanged()
{
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1));
}

} // namespace zxf
