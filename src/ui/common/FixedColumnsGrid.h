#pragma once

#include <QTableView>

namespace zxf {

// A grid whose first columns stay in place while the others scroll sideways: a second view
// over the same model and selection lies over the left edge and shows only those columns,
// with the main grid's widths and titles. A fixed cell is edited in the grid itself: it scrolls
// back to its left edge, where the cell lies under the fixed part, and the fixed part steps
// aside until the editor closes.
class TFixedColumnsGrid : public QTableView
{
    Q_OBJECT
public:
    explicit TFixedColumnsGrid(QWidget *parent = nullptr);

    // The first `count` columns in display order stay fixed; call after the columns are set.
    void setFixedColumns(int count);
    QTableView *fixedPart() const { return m_fixed; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;
    void updateGeometries() override;
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    bool isFixed(int logicalColumn) const;
    int fixedWidth() const;
    void syncColumns();
    void placeFixedPart();

    QTableView *m_fixed;
    int m_count = 0;
};

} // namespace zxf
