#pragma once

#include "catalog/CatalogTable.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class QDialog;
class QModelIndex;
class QTableView;
class QTreeWidget;
class QTreeWidgetItem;

namespace zxf {

class ScopedTableState;

// A node of the fixed group tree of a list dialog: its caption and the group code its rows
// have (none: all rows).
struct GroupNode
{
    QString Caption;
    std::optional<int> Code;
    QList<GroupNode> Children;
};

// How a node narrows the table: always to its own group, or, for a node with children, to
// the hundred of groups from its code on.
enum class GroupFilterRule { OwnGroup, HundredOfParents };

// The part the two list dialogs share: a group tree beside a grid over a catalog table. While
// it is bound it filters the table by the selected node (the wait cursor shows meanwhile); the
// table's filter and sort order as they were come back when it is unbound, whatever happened.
// F3 switches the grid's whole-row selection; Enter and a double click in the grid choose.
class GroupTreeList : public QObject
{
    Q_OBJECT
public:
    GroupTreeList(QTreeWidget *tree, QTableView *grid, const QList<GroupNode> &nodes, GroupFilterRule rule);
    ~GroupTreeList() override;

    // Remembers the table's state, reads it again and shows the fields in the grid (their
    // display names and widths). A field the table lacks raises the field-not-found message.
    void bind(CatalogTable &table, const QString &keyField, const QStringList &fields);
    // The table's filter and order as they were before bind.
    void unbind();

    // Expand -1 collapses the tree, any other value expands the first root node and the node
    // of that code. Select -1 selects the first node, any other value the node of that code
    // (none when there is no such node).
    void placeTree(int expandGroup, int selectGroup);

    // Shows the dialog modally and unbinds afterwards. On OK the key of the current row is kept
    // in selectedKey and, when target is an editable field, written into it.
    bool execute(QDialog &dialog, const QModelIndex &target, QString &selectedKey);

    // The key of the grid's current row; empty when there is none or it is null.
    QString currentKey() const;
    // The first row (fetching more as needed) whose value in column meets the test; -1 when none.
    int findRow(int column, const std::function<bool(const QString &)> &test) const;
    // Makes the row current in the column shown now, and shows it.
    void goToRow(int row);

    // The model column of a field, -1 when the table lacks it.
    int columnOf(const QString &field) const;
    CatalogTable *table() const { return m_table; }

signals:
    // The tree's selection narrowed the table: the node's caption, or empty without a filter.
    void filterChanged(const QString &caption);
    void chosen();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void addNodes(QTreeWidgetItem *parent, const QList<GroupNode> &nodes);
    void applyNodeFilter(QTreeWidgetItem *item);
    QTreeWidgetItem *findNode(int code) const;

    QTreeWidget *m_tree;
    QTableView *m_grid;
    GroupFilterRule m_rule;
    QPointer<CatalogTable> m_table;
    std::unique_ptr<ScopedTableState> m_saved;
    int m_keyColumn = -1;
};

} // namespace zxf
