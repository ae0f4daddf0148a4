/*
 * Shows a selection's items as table rows, with a check column and one column per item field, and
 * performs the primitive changes the undo commands call. Items travel as byte records written and
 * read through the items' own stream format. m_rewritten runs parallel to the rows and picks the
 * number format of width and height: new rows start false, rows rewritten in place or permuted
 * become true, and a reset clears every flag.
 */
#include "ui/selections/SelectionItemsModel.h"

#include "core/DisplayFormat.h"
#include "core/SpecStream.h"
#include "orders/OrderSelection.h"

namespace zxf {

SelectionItemsModel::SelectionItemsModel(TzxfOrderSelection &selection, QObject *parent)
    : DocumentListModel(QStringLiteral("application/x-zorvex-selection-row"), parent)
    , m_selection(selection)
    , m_rewritten(std::size_t(selection.Count()), false)
{}

int SelectionItemsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_selection.Count();
}

int SelectionItemsModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : ColumnCount; }

// "%1.f" when a row is built or added, "%.1f" when it is rewritten in place; always with the
// program's decimal comma.
QString SelectionItemsModel::sizeText(float value, int row) const
{
    // Example: a width of 1200 shows as "1200" in a new row and as "1200,0" once rewritten, with
    // the program's decimal separator replacing the dot.
    const bool rewritten = m_rewritten.at(std::size_t(row));
    return QString::asprintf(rewritten ? "%.1f" : "%1.f", double(value)).replace(QLatin1Char('.'), DecimalSeparator());
}

QVariant SelectionItemsModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const TzxfOrderSelectionItem &item = *m_selection.Items(index.row());
    const int column = index.column();
    if (role == Qt::CheckStateRole && column == CheckColumn)
        return item.Checked ? Qt::Checked : Qt::Unchecked;
    // Width, height and count are right-aligned; every other column is left-aligned.
    if (role == Qt::TextAlignmentRole)
        return column >= WidthColumn && column <= CountColumn ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                                                              : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    switch (column) {
    case OrderNoColumn:
        return item.OrderNo;
    case PosNoColumn:
        return item.PosNo;
    case WidthColumn:
        return sizeText(item.Width, index.row());
    case HeightColumn:
        return sizeText(item.Height, index.row());
    case CountColumn:
        return QString::number(item.Count);
    case PosNameColumn:
        return item.PosName;
    case OrderFileColumn:
        return item.OrderFile;
    default:
        return {};
    }
}

QVariant SelectionItemsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers and sections out of range fall back to the base class.
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::TextAlignmentRole)
        return section >= WidthColumn && section <= CountColumn ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                                                                : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    // titles is indexed by section and must keep one entry per Column, starting with the check
    // column.
    static const char *const titles[ColumnCount] = {"[..]",   "Заказ",  "Позиция",      "Ширина",
                                                    "Высота", "Кол-во", "Наименование", "Файл"};
    return QString::fromUtf8(titles[section]);
}

bool SelectionItemsModel::isChecked(int row) const { return m_selection.Items(row)->Checked; }

QByteArray SelectionItemsModel::itemRecord(const TzxfOrderSelectionItem &item)
{
    SpecStream stream;
    item.SaveToStream(stream);
    return stream.data();
}

void SelectionItemsModel::restoreItem(TzxfOrderSelectionItem &item, const QByteArray &record)
{
    SpecStream stream(record);
    item.LoadFromStream(stream);
}

void SelectionItemsModel::afterReset() { m_rewritten.assign(std::size_t(m_selection.Count()), false); }

void SelectionItemsModel::insertRecords(int index, const QList<QByteArray> &records)
{
    if (records.isEmpty())
        return;
    // Every record is read before the rows appear, so a damaged one inserts nothing.
    std::vector<TzxfOrderSelectionItem> read(std::size_t(records.size()));
    for (qsizetype i = 0; i < records.size(); ++i)
        restoreItem(read[std::size_t(i)], records.at(i));
    // The new rows take indexes index … index + n − 1 and start in the whole-number format.
    beginInsertRows({}, index, index + int(records.size()) - 1);
    for (std::size_t i = 0; i < read.size(); ++i) {
        TzxfOrderSelectionItem *item = m_selection.InsertItem(index + int(i));
        // The inserted item's Owner is copied into the read item before the assignment, so the
        // assignment does not replace the item's link to its selection.
        read[i].Owner = item->Owner;
        *item = read[i];
    }
    m_rewritten.insert(m_rewritten.begin() + index, read.size(), false);
    endInsertRows();
}

void SelectionItemsModel::removeItems(int index, int count)
{
    if (count <= 0)
        return;
    beginRemoveRows({}, index, index + count - 1);
    // Deleting from the last row backwards keeps the indexes of the rows still to delete from
    // shifting.
    for (int i = index + count - 1; i >= index; --i)
        m_selection.DeleteItem(i);
    m_rewritten.erase(m_rewritten.begin() + index, m_rewritten.begin() + index + count);
    endRemoveRows();
}

void SelectionItemsModel::replaceRecords(const QList<ItemChange> &changes, bool after)
{
    for (const ItemChange &change : changes) {
        restoreItem(*m_selection.Items(change.index), after ? change.after : change.before);
        // A rewritten row switches to the one-decimal format and is repainted across all columns.
        m_rewritten.at(std::size_t(change.index)) = true;
        emit dataChanged(index(change.index, 0), index(change.index, ColumnCount - 1));
    }
}

void SelectionItemsModel::setChecks(const QList<int> &rows, const QList<bool> &values)
{
    // rows and values are parallel lists; only the check cell of each row is signalled, with
    // CheckStateRole alone.
    for (qsizetype i = 0; i < rows.size(); ++i) {
        m_selection.Items(rows.at(i))->Checked = values.at(i);
        emit dataChanged(index(rows.at(i), CheckColumn), index(rows.at(i), CheckColumn), {Qt::CheckStateRole});
    }
}

void SelectionItemsModel::permute(const std::vector<int> &from)
{
    permuteRows(
        from,
        [&] {
            m_selection.PermuteItems(from);
            // A permutation moves every row, so every row takes the one-decimal format.
            m_rewritten.assign(m_rewritten.size(), true);
        },
        QStringLiteral("Неверный порядок элементов выборки"));
}

} // namespace zxf
