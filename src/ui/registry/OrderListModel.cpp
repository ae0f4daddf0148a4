/*
 * Serves registry rows to a view without reading them all: reload takes only the row count, and
 * rows are read on demand in pages of PageRows, at most KeptPages held at once, the least recently
 * used dropped first. A missing page is read next to a held neighbour when there is one, otherwise
 * by offset from the nearer end of the table. The check-box column paints the attached selection
 * model's state, and the vertical header marks one row. A failed read stops all further reads
 * until the next reload and is reported once through readFailed.
 */
#include "ui/registry/OrderListModel.h"

#include "core/DisplayFormat.h"
#include "core/Error.h"
#include "ui/common/GridColumns.h"

#include <QItemSelectionModel>

#include <algorithm>
#include <utility>

namespace zxf {

namespace {

// A column's field name for FieldNameRole and its header title.
struct ColumnLook
{
    const char *field;
    const char *title;
};

// Indexed by OrderListModel::Column.
const ColumnLook kColumns[] = {
    {"Selected", "[...]"}, {"No", "Номер заказа"}, {"RegDate", "Дата"},
    {"Customer", "Заказчик"}, {"Object", "Объект"}, {"Cost", "Стоимость"},
};

} // namespace

OrderListModel::OrderListModel(QSqlDatabase db, QObject *parent) : QAbstractTableModel(parent), m_reader(std::move(db))
{
}

void OrderListModel::reload()
{
    beginResetModel();
    m_markedRow = -1;
    m_pages.clear();
    m_recentPages.clear();
    m_failed = false;
    // Even when Count throws, the reset is ended with zero rows before rethrowing, so views never
    // stay inside a reset.
    try {
        m_count = m_reader.Count();
    } catch (...) {
        m_count = 0;
        endResetModel();
        throw;
    }
    endResetModel();
}

void OrderListModel::setSortOrder(RegistrySortOrder order)
{
    m_order = order;
    reload();
}

void OrderListModel::setSelectionModel(QItemSelectionModel *selection)
{
    // Drops the previous selection model's connection, so only one selection model drives the
    // check boxes.
    disconnect(m_selectionConnection);
    m_selection = selection;
    if (selection)
        m_selectionConnection = connect(selection, &QItemSelectionModel::selectionChanged, this,
                                        &OrderListModel::showSelectionOf);
}

// Repaints only the check-box column, in one span from the lowest top to the highest bottom of
// both selections. For example, rows 3–4 selected and row 10 deselected repaint rows 3 to 10.
void OrderListModel::showSelectionOf(const QItemSelection &selected, const QItemSelection &deselected)
{
    int top = -1;
    int bottom = -1;
    for (const QItemSelection *selection : {&selected, &deselected}) {
        for (const QItemSelectionRange &range : *selection) {
            top = top < 0 ? range.top() : std::min(top, range.top());
            bottom = std::max(bottom, range.bottom());
        }
    }
    if (top >= 0)
        emit dataChanged(index(top, SelectedColumn), index(bottom, SelectedColumn), {Qt::CheckStateRole});
}

std::optional<OrderRegistryRow> OrderListModel::rowAt(int row) const
{
    if (row < 0 || row >= m_count)
        return std::nullopt;
    // Empty when the page failed to read, or when a page came back shorter than expected.
    const QList<OrderRegistryRow> *rows = page(row / PageRows);
    if (!rows || row % PageRows >= rows->size())
        return std::nullopt;
    return rows->at(row % PageRows);
}

int OrderListModel::indexOfNumber(const QString &storedNo) const
{
    const std::optional<OrderRegistryRow> row = m_reader.Row(storedNo);
    // Position is asked only when the reader returns exactly that number; otherwise -1.
    return row && row->No == storedNo ? m_reader.Position(m_order, *row) : -1;
}

int OrderListModel::find(RegistryColumn column, const QString &text) const
{
    const std::optional<OrderRegistryRow> row = m_reader.FindFirst(column, text, m_order);
    return row ? m_reader.Position(m_order, *row) : -1;
}

void OrderListModel::setHeldNote(const QString &storedNo, const QString &note)
{
    for (QList<OrderRegistryRow> &rows : m_pages)
        for (OrderRegistryRow &row : rows)
            if (row.No == storedNo)
                row.Note = note;
}

const QList<OrderRegistryRow> *OrderListModel::page(int number) const
{
    if (const auto held = m_pages.constFind(number); held != m_pages.constEnd()) {
        // A hit moves the page to the back of the recent list, so it is the last one to be
        // dropped.
        m_recentPages.removeOne(number);
        m_recentPages << number;
        return &held.value();
    }
    if (m_failed)
        return nullptr;
    try {
        keep(number, readPage(number));
    } catch (const Error &e) {
        // Views ask for data while they paint: the message waits for the event loop.
        m_failed = true;
        // Emission is queued, and data() may call this while the view paints.
        auto *self = const_cast<OrderListModel *>(this);
        QMetaObject::invokeMethod(
            self, [self, message = e.message()] { emit self->readFailed(message); }, Qt::QueuedConnection);
        return nullptr;
    }
    return &m_pages[number];
}

QList<OrderRegistryRow> OrderListModel::readPage(int number) const
{
    // For example, with 250 rows and pages of 100, page 2 starts at row 200 and wants 50 rows.
    const int first = number * PageRows;
    const int wanted = std::min(PageRows, m_count - first);
    using Side = RegistryReader::Side;
    // Only a full previous page is used, so its last row really is the row just before this page.
    if (const auto before = m_pages.constFind(number - 1); before != m_pages.constEnd() && before->size() == PageRows)
        return m_reader.PageNextTo(m_order, before->last(), Side::After, wanted);
    if (const auto after = m_pages.constFind(number + 1);
        after != m_pages.constEnd() && !after->isEmpty() && !after->first().No.isEmpty()) {
        QList<OrderRegistryRow> rows = m_reader.PageNextTo(m_order, after->first(), Side::Before, wanted);
        // Rows another program added or removed in between leave the page short at its start.
        while (rows.size() < wanted)
            rows.prepend(OrderRegistryRow());
        return rows;
    }
    if (first > m_count / 2)
        return m_reader.Page(m_order, m_count - first - wanted, wanted, true);
    return m_reader.Page(m_order, first, wanted);
}

void OrderListModel::keep(int number, QList<OrderRegistryRow> rows) const
{
    // Drops the oldest pages until there is room for one more.
    while (m_recentPages.size() >= KeptPages)
        m_pages.remove(m_recentPages.takeFirst());
    m_pages.insert(number, std::move(rows));
    m_recentPages << number;
}

int OrderListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_count;
}

int OrderListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant OrderListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    if (index.column() == SelectedColumn) {
        if (role != Qt::CheckStateRole)
            return {};
        // Checked means the whole row is selected in the attached selection model; with none
        // attached every box is unchecked.
        const bool selected = m_selection && m_selection->isRowSelected(index.row(), QModelIndex());
        return selected ? Qt::Checked : Qt::Unchecked;
    }
    if (role == Qt::TextAlignmentRole && index.column() == CostColumn)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    const std::optional<OrderRegistryRow> row = rowAt(index.row());
    // Blank placeholder rows and unread pages show as empty cells.
    if (!row || row->No.isEmpty())
        return {};
    switch (index.column()) {
    case NoColumn: return row->No;
    case RegDateColumn: return row->RegDate.toDateString();
    case CustomerColumn: return row->Customer;
    case ObjectColumn: return row->Object;
    case CostColumn: return FormatMoney(row->Cost);
    default: return {};
    }
}

void OrderListModel::setMarkedRow(int row)
{
    const int previous = std::exchange(m_markedRow, row);
    // Both the old and the new marked row are repainted in the header; -1 or rows past the count
    // are skipped.
    for (const int changed : {previous, row})
        if (changed >= 0 && changed < m_count)
            emit headerDataChanged(Qt::Vertical, changed, changed);
}

QVariant OrderListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical) {
        if (role == Qt::DisplayRole)
            return section == m_markedRow ? QStringLiteral("►") : QString();
        return role == Qt::TextAlignmentRole ? QVariant(Qt::AlignCenter) : QVariant();
    }
    if (section < 0 || section >= ColumnCount)
        return {};
    switch (role) {
    case Qt::DisplayRole: return QString::fromUtf8(kColumns[section].title);
    case FieldNameRole: return QString::fromLatin1(kColumns[section].field);
    default: return {};
    }
}

Qt::ItemFlags OrderListModel::flags(const QModelIndex &index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren : Qt::NoItemFlags;
}

} // namespace zxf
