/*
 * Couples a fixed tree of group nodes with a grid over a catalog table. Choosing a node rewrites
 * the table's filter, and Enter or a double click in the grid reports a choice. bind checks the
 * fields, saves the table's state, writes pending edits, re-reads the table and puts it in the
 * grid; unbind drops the saved state, which puts the filter and order back. execute runs the
 * dialog between the two and unbinds on every way out. A node's group code lives in the item's
 * user role, and a node without one shows all rows.
 */
#include "ui/orders/GroupTreeList.h"

#include "catalog/CatalogSchema.h"
#include "catalog/CatalogTable.h"
#include "core/Error.h"
#include "ui/common/GridColumns.h"
#include "ui/common/GridSelection.h"
#include "ui/common/Guarded.h"
#include "ui/common/ScopedTableFilter.h"
#include "ui/common/WaitCursor.h"

#include <QDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QShortcut>
#include <QSqlError>
#include <QTableView>
#include <QTreeWidget>

namespace zxf {

namespace {

constexpr int kCodeRole = Qt::UserRole;

} // namespace

// The QObject parent is the grid, so this object is destroyed with the grid.
GroupTreeList::GroupTreeList(QTreeWidget *tree, QTableView *grid, const QList<GroupNode> &nodes, GroupFilterRule rule)
    : QObject(grid)
    , m_tree(tree)
    , m_grid(grid)
    , m_rule(rule)
{
    m_tree->setHeaderHidden(true);
    m_tree->setColumnCount(1);
    addNodes(nullptr, nodes);
    m_grid->setHorizontalHeader(new TitledHeaderView(m_grid)); // kept when the columns are applied
    m_grid->verticalHeader()->hide();
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The filter catches Return and Enter before the grid handles them; see eventFilter.
    m_grid->installEventFilter(this);
    connect(m_grid, &QAbstractItemView::doubleClicked, this, &GroupTreeList::chosen);
    connect(m_tree, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *current) { Guarded([&] { applyNodeFilter(current); }); });
    // With the window context, F3 works anywhere in the dialog, not only while the grid has focus.
    auto *f3 = new QShortcut(QKeySequence(Qt::Key_F3), m_grid->window());
    f3->setContext(Qt::WindowShortcut);
    connect(f3, &QShortcut::activated, this, [this] { ToggleWholeRowSelection(m_grid); });
}

GroupTreeList::~GroupTreeList() = default;

void GroupTreeList::addNodes(QTreeWidgetItem *parent, const QList<GroupNode> &nodes)
{
    for (const GroupNode &node : nodes) {
        auto *item = parent ? new QTreeWidgetItem(parent, {node.Caption}) : new QTreeWidgetItem(m_tree, {node.Caption});
        // A node without a code gets no data, which applyNodeFilter reads as no filter.
        if (node.Code)
            item->setData(0, kCodeRole, *node.Code);
        addNodes(item, node.Children);
    }
}

void GroupTreeList::bind(CatalogTable &table, const QString &keyField, const QStringList &fields)
{
    QList<GridColumn> columns;
    for (const QString &field : fields) {
        const FieldDisplay display = DescribeField(&table, field);
        // Every field is checked before any state changes, so a missing one leaves the table and
        // the grid as they were.
        if (display.column < 0)
            throw Error(QStringLiteral("Поле '%1' не найдено").arg(field));
        columns << GridColumn{field, display.width, display.label};
    }
    m_keyColumn = table.columnOf(keyField);
    if (m_keyColumn < 0)
        throw Error(QStringLiteral("Поле '%1' не найдено").arg(keyField));

    // The state is saved before pending edits are submitted and the table is re-read.
    m_saved = std::make_unique<ScopedTableState>(table);
    m_table = &table;
    if (table.isDirty() && !table.submitAll())
        throw Error(table.lastError().text());
    table.select();
    m_grid->setModel(&table);
    ApplyGridColumns(m_grid, columns);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    if (table.rowCount() > 0)
        m_grid->setCurrentIndex(table.index(0, columns.isEmpty() ? 0 : table.columnOf(columns.first().field)));
}

void GroupTreeList::unbind()
{
    m_saved.reset();
}

void GroupTreeList::placeTree(int expandGroup, int selectGroup)
{
    if (expandGroup == -1) {
        m_tree->collapseAll();
    } else {
        if (QTreeWidgetItem *first = m_tree->topLevelItem(0))
            first->setExpanded(true);
        if (QTreeWidgetItem *node = findNode(expandGroup))
            node->setExpanded(true);
    }
    // Setting the current item fires currentItemChanged when the item differs from the current
    // one, and that filters the table for the node.
    QTreeWidgetItem *selected = selectGroup == -1 ? m_tree->topLevelItem(0) : findNode(selectGroup);
    if (selected)
        m_tree->setCurrentItem(selected);
}

QTreeWidgetItem *GroupTreeList::findNode(int code) const
{
    // Walks all levels in pre-order. The first node with the code wins, and nodes without a code
    // are passed over.
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it) {
        const QVariant nodeCode = (*it)->data(0, kCodeRole);
        if (nodeCode.isValid() && nodeCode.toInt() == code)
            return *it;
    }
    return nullptr;
}

void GroupTreeList::applyNodeFilter(QTreeWidgetItem *item)
{
    if (!m_table || !item)
        return;
    HourglassCursor wait;
    const QVariant code = item->data(0, kCodeRole);
    if (!code.isValid()) {
        m_table->setFiltered(false);
        emit filterChanged(QString());
        return;
    }
    const QString group = QuoteName(QStringLiteral("Group"));
    const int value = code.toInt();
    // Under HundredOfParents, a node with children and code 300 takes groups 300 to 399. A leaf,
    // or any node under OwnGroup, takes only Group = 300.
    if (m_rule == GroupFilterRule::HundredOfParents && item->childCount() > 0)
        m_table->setFilterText(QStringLiteral("%1 >= %2 AND %1 < %3").arg(group).arg(value).arg(value + 100));
    else
        m_table->setFilterText(QStringLiteral("%1 = %2").arg(group).arg(value));
    m_table->setFiltered(true);
    // Row 0 becomes current in the column shown leftmost. logicalIndex gives -1 when there are no
    // columns, hence the max.
    if (m_table->rowCount() > 0)
        m_grid->setCurrentIndex(m_table->index(0, std::max(0, m_grid->horizontalHeader()->logicalIndex(0))));
    emit filterChanged(item->text(0));
}

bool GroupTreeList::execute(QDialog &dialog, const QModelIndex &target, QString &selectedKey)
{
    // The guard unbinds on every way out of execute, including a cancel and an exception from
    // exec.
    struct Unbind
    {
        GroupTreeList *list;
        ~Unbind() { list->unbind(); }
    } unbind{this};
    if (dialog.exec() != QDialog::Accepted)
        return false;
    selectedKey = currentKey();
    const QModelIndex current = m_grid->currentIndex();
    // The key is written only into a valid, editable target, and only while a row is current and a
    // table is bound. The const_cast is needed because an index hands out only a const model.
    if (target.isValid() && (target.flags() & Qt::ItemIsEditable) && current.isValid() && m_table)
        const_cast<QAbstractItemModel *>(target.model())
            ->setData(target, m_table->index(current.row(), m_keyColumn).data(Qt::EditRole), Qt::EditRole);
    return true;
}

QString GroupTreeList::currentKey() const
{
    const QModelIndex current = m_grid->currentIndex();
    if (!m_table || !current.isValid() || m_keyColumn < 0)
        return QString();
    const QVariant key = m_table->index(current.row(), m_keyColumn).data(Qt::EditRole);
    return key.isNull() ? QString() : key.toString();
}

int GroupTreeList::findRow(int column, const std::function<bool(const QString &)> &test) const
{
    if (!m_table || column < 0)
        return -1;
    // Past the loaded rows it fetches more. It returns -1 when nothing more can be fetched or a
    // fetch adds no row, and that also ends the loop.
    for (int row = 0;; ++row) {
        if (row >= m_table->rowCount()) {
            if (!m_table->canFetchMore())
                return -1;
            m_table->fetchMore();
            if (row >= m_table->rowCount())
                return -1;
        }
        if (test(m_table->index(row, column).data(Qt::EditRole).toString()))
            return row;
    }
}

void GroupTreeList::goToRow(int row)
{
    if (!m_table || row < 0)
        return;
    // Keeps the current column, or uses column 0 when no cell is current.
    const QModelIndex index = m_table->index(row, std::max(0, m_grid->currentIndex().column()));
    m_grid->setCurrentIndex(index);
    m_grid->scrollTo(index, QAbstractItemView::PositionAtCenter);
}

int GroupTreeList::columnOf(const QString &field) const
{
    return m_table ? m_table->columnOf(field) : -1;
}

bool GroupTreeList::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            emit chosen();
            // Consuming the key stops the grid from handling it as well; other events go on to the
            // base filter.
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace zxf
