/*
 * Presents an order's positions as a flat table model: every row reads the position at the same
 * index of the referenced order, and the columns show its inclusion check, number, sizes, count,
 * name, price and cost. Positions travel as byte records written by Backup and read by Restore
 * through a SpecStream, and the undo primitives use these records to insert or replace rows. Every
 * change to the order made here is wrapped in the matching begin/end row calls or followed by
 * dataChanged, so attached views stay in step. The currency name is kept on the model, and
 * changing it re-emits every cell because the money text includes it.
 */
#include "ui/orders/OrderPositionsModel.h"

#include "core/DisplayFormat.h"
#include "core/Money.h"
#include "core/SpecStream.h"
#include "engine/Construction.h"
#include "orders/Order.h"

namespace zxf {

namespace {

// Number of decimals passed to FormatMoney for the price and cost cells.
constexpr int kMoneyDecimals = 4;

} // namespace

OrderPositionsModel::OrderPositionsModel(TzxfOrder &order, QObject *parent)
    : DocumentListModel(QStringLiteral("application/x-zorvex-order-row"), parent)
    , m_order(order)
{}

void OrderPositionsModel::setCurrencyName(const QString &name)
{
    // An unchanged name returns early, so views are not refreshed for nothing.
    if (name == m_currencyName)
        return;
    m_currencyName = name;
    // The name appears inside every money cell, so all cells are reported as changed.
    headerChanged();
}

// The table has no children: only the root parent has rows, one per position of the order.
int OrderPositionsModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : m_order.Count(); }

int OrderPositionsModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : ColumnCount; }

QString OrderPositionsModel::money(const Money &amount) const
{
    // Surrounding whitespace in the formatted text is dropped before display.
    return FormatMoney(amount, kMoneyDecimals, m_currencyName).trimmed();
}

QVariant OrderPositionsModel::data(const QModelIndex &index, int role) const
{
    // Rejects invalid and child indexes, so Positions(row) is only reached with a row inside the
    // order.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const TzxfConstruction &position = *m_order.Positions(index.row());
    const int column = index.column();
    // The check box is shown only in the check column and mirrors the position's Included flag.
    if (role == Qt::CheckStateRole && column == CheckColumn)
        return position.Included ? Qt::Checked : Qt::Unchecked;
    // Columns from WidthColumn onward are right-aligned except NameColumn: width, height, count,
    // price and cost go right, while check, number and name go left.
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
        // GetSize fills both values, and each of the two size cells shows one of them.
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
        // The price cell shows the Cost field, while the cost cell shows UnitsCost().
        return money(position.UnitsCost());
    default:
        return {};
    }
}

QVariant OrderPositionsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers and out-of-range sections are left to the base class.
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::TextAlignmentRole)
        return section >= WidthColumn && section != NameColumn ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                                                               : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    // One title per section, indexed by the section number in column order; the literals are
    // UTF-8, hence fromUtf8.
    static const char *const titles[ColumnCount] = {"[..]",   "Позиция",      "Ширина", "Высота",
                                                    "Кол-во", "Наименование", "Цена",   "Стоимость"};
    return QString::fromUtf8(titles[section]);
}

bool OrderPositionsModel::isChecked(int row) const { return m_order.Positions(row)->Included; }

// Backup writes the whole position into the stream, and those bytes are the record that
// restorePosition reads back.
QByteArray OrderPositionsModel::positionRecord(const TzxfConstruction &position)
{
    SpecStream stream;
    position.Backup(stream);
    return stream.data();
}

// Restore overwrites the given position with the contents of the record.
void OrderPositionsModel::restorePosition(TzxfConstruction &position, const QByteArray &record)
{
    SpecStream stream(record);
    position.Restore(stream);
}

void OrderPositionsModel::insertRecords(int index, const QList<QByteArray> &records)
{
    if (records.isEmpty())
        return;
    // Every record is read before the rows appear, so a damaged one inserts nothing.
    TzxfOrder scratch;
    for (const QByteArray &record : records)
        restorePosition(*scratch.AddPosition(), record);
    // The new rows are index through index+n-1; for example, index 2 with 3 records announces rows
    // 2 to 4.
    beginInsertRows({}, index, index + int(records.size()) - 1);
    for (int i = 0; i < scratch.Count(); ++i)
        restorePosition(*m_order.InsertPosition(index + i), records.at(i));
    endInsertRows();
}

void OrderPositionsModel::removePositions(int index, int count)
{
    // A count of zero or less does nothing, because beginRemoveRows needs a last row no smaller
    // than the first.
    if (count <= 0)
        return;
    beginRemoveRows({}, index, index + count - 1);
    // Deleting from the last row down keeps the lower indexes unshifted; index 1 with count 3
    // deletes 3, then 2, then 1.
    for (int i = index + count - 1; i >= index; --i)
        m_order.DeletePosition(i);
    endRemoveRows();
}

void OrderPositionsModel::replaceRecord(int index, const QByteArray &record)
{
    // The position is overwritten in place, and the whole row, columns 0 to ColumnCount-1, is
    // reported as changed.
    restorePosition(*m_order.Positions(index), record);
    emit dataChanged(this->index(index, 0), this->index(index, ColumnCount - 1));
}

void OrderPositionsModel::setChecks(const QList<int> &rows, const QList<bool> &values)
{
    // rows and values are paired by position, so values must hold at least as many entries as
    // rows.
    for (qsizetype i = 0; i < rows.size(); ++i) {
        m_order.Positions(rows.at(i))->Included = values.at(i);
        // Only the check cell's CheckStateRole is reported, so other cells are not re-read.
        emit dataChanged(index(rows.at(i), CheckColumn), index(rows.at(i), CheckColumn), {Qt::CheckStateRole});
    }
}

void OrderPositionsModel::permute(const std::vector<int> &from)
{
    // The base class's permuteRows receives the mapping, a closure that reorders the order's
    // positions the same way, and the text to use for an invalid order of positions.
    permuteRows(
        from, [&] { m_order.PermutePositions(from); }, QStringLiteral("Неверный порядок позиций"));
}

void OrderPositionsModel::headerChanged()
{
    // An empty model emits nothing, since index(rowCount() - 1, …) would not be a valid index.
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1));
}

} // namespace zxf
