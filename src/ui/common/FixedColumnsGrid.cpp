/*
 * Implements a grid with fixed left columns by laying a second QTableView, m_fixed, over the left
 * edge of the main grid. setFixedColumns shares the model and selection with it and copies column
 * order, widths and titles through syncColumns. The two vertical scroll bars drive each other so
 * rows line up, and placeFixedPart re-fits the overlay's geometry after every resize or geometry
 * update. Editing a fixed cell scrolls the grid fully left and hides the overlay, and closeEditor
 * shows it again.
 */
#include "ui/common/FixedColumnsGrid.h"

#include "ui/common/GridColumns.h"

#include <QHeaderView>
#include <QScrollBar>

namespace zxf {

TFixedColumnsGrid::TFixedColumnsGrid(QWidget *parent)
    : QTableView(parent)
    , m_fixed(new QTableView(this))
{
    m_fixed->setObjectName(QStringLiteral("FixedPart"));
    // A titled header, so syncColumns can copy titles into it; syncColumns relies on this type.
    m_fixed->setHorizontalHeader(new TitledHeaderView(m_fixed));
    m_fixed->verticalHeader()->hide();
    m_fixed->setFocusPolicy(Qt::NoFocus);
    // No scroll bars of its own: its vertical position follows the main grid's through the
    // connections below, and it never scrolls sideways.
    m_fixed->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_fixed->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Per-pixel in both views, so the linked scroll values mean the same pixel offset and the rows
    // stay aligned.
    m_fixed->setVerticalScrollMode(ScrollPerPixel);
    m_fixed->setStyleSheet(QStringLiteral("QTableView { border: none; }"));
    m_fixed->hide();
    setHorizontalScrollMode(ScrollPerPixel);
    setVerticalScrollMode(ScrollPerPixel);
    // The main grid's viewport lies under the overlay, so the overlay is drawn over the cells of
    // the fixed columns.
    viewport()->stackUnder(m_fixed);

    // Linked both ways; setValue with the current value emits nothing, so the pair does not loop.
    connect(m_fixed->verticalScrollBar(), &QAbstractSlider::valueChanged, verticalScrollBar(), &QAbstractSlider::setValue);
    connect(verticalScrollBar(), &QAbstractSlider::valueChanged, m_fixed->verticalScrollBar(), &QAbstractSlider::setValue);
}

void TFixedColumnsGrid::setFixedColumns(int count)
{
    m_count = count;
    // Needs the model to be set already; the shared selection model makes a row selected in either
    // view selected in both.
    m_fixed->setModel(model());
    m_fixed->setSelectionModel(selectionModel());
    m_fixed->setSelectionBehavior(selectionBehavior());
    m_fixed->setSelectionMode(selectionMode());
    // The overlay never edits anything itself; a double click is passed to the main grid's edit
    // slot instead.
    m_fixed->setEditTriggers(NoEditTriggers);
    connect(m_fixed, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) {
        setFocus();
        QTableView::edit(index); // the slot, which comes back here
    });
    // The same fixed row height in both views keeps row N of the overlay over row N of the grid.
    m_fixed->verticalHeader()->setDefaultSectionSize(verticalHeader()->defaultSectionSize());
    m_fixed->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int logical, int, int size) {
        // Only resizes of fixed columns concern the overlay; its width changes with them, so it is
        // placed again.
        if (isFixed(logical)) {
            m_fixed->setColumnWidth(logical, size);
            placeFixedPart();
        }
    });
    syncColumns();
    // Shown only with at least one fixed column and a model.
    m_fixed->setVisible(count > 0 && model());
    m_fixed->raise(); // over a header installed after it
    placeFixedPart();
}

bool TFixedColumnsGrid::isFixed(int logicalColumn) const
{
    // Walks the main header in display order, skips hidden sections and counts the first m_count
    // shown ones as fixed. With count 2 and display order 3, 0 (hidden), 5, 1, columns 3 and 5 are
    // fixed and 1 is not.
    int shown = 0;
    for (int visual = 0; visual < horizontalHeader()->count() && shown < m_count; ++visual) {
        const int logical = horizontalHeader()->logicalIndex(visual);
        if (horizontalHeader()->isSectionHidden(logical))
            continue;
        if (logical == logicalColumn)
            return true;
        ++shown;
    }
    return false;
}

int TFixedColumnsGrid::fixedWidth() const
{
    int width = 0;
    // The sum of the main grid's widths of the fixed columns, which is the overlay's width.
    for (int logical = 0; logical < horizontalHeader()->count(); ++logical)
        if (isFixed(logical))
            width += columnWidth(logical);
    return width;
}

void TFixedColumnsGrid::syncColumns()
{
    if (!model())
        return;
    QHeaderView *mainHeader = horizontalHeader();
    QHeaderView *fixedHeader = m_fixed->horizontalHeader();
    auto *titles = qobject_cast<TitledHeaderView *>(mainHeader);
    auto *fixedTitles = static_cast<TitledHeaderView *>(fixedHeader);
    // Each overlay section moves to the visual place it has in the main header, is hidden unless
    // fixed, and takes the main width. Titles are copied only when the main header is a
    // TitledHeaderView.
    for (int visual = 0; visual < mainHeader->count(); ++visual) {
        const int logical = mainHeader->logicalIndex(visual);
        fixedHeader->moveSection(fixedHeader->visualIndex(logical), visual);
        fixedHeader->setSectionHidden(logical, !isFixed(logical));
        m_fixed->setColumnWidth(logical, columnWidth(logical));
        if (titles)
            fixedTitles->setTitle(logical, titles->title(logical));
    }
    // Equal header heights keep the first row of both views on the same line.
    fixedHeader->setFixedHeight(mainHeader->height());
}

void TFixedColumnsGrid::placeFixedPart()
{
    // A hidden overlay with fixed columns, as during editing, is still placed, so it fits when
    // shown again.
    if (!m_fixed->isVisible() && m_count == 0)
        return;
    m_fixed->horizontalHeader()->setFixedHeight(horizontalHeader()->height());
    // Starts right of the vertical header and frame, at the top frame edge, and covers header plus
    // viewport, so the overlay's own header lies over the main header's fixed titles.
    m_fixed->setGeometry(verticalHeader()->width() + frameWidth(), frameWidth(), fixedWidth(),
                         viewport()->height() + horizontalHeader()->height());
}

void TFixedColumnsGrid::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    placeFixedPart();
}

void TFixedColumnsGrid::updateGeometries()
{
    QTableView::updateGeometries();
    // Runs whenever headers or scroll bars change, so the overlay follows column and row changes.
    placeFixedPart();
}

bool TFixedColumnsGrid::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    // Decided before the base edit, while the overlay is still shown; a refused edit leaves
    // everything as it was.
    const bool fixedCell = !m_fixed->isHidden() && index.isValid() && isFixed(index.column());
    if (!QTableView::edit(index, trigger, event))
        return false;
    if (fixedCell) {
        // Scrolled fully left, the fixed column in the grid lies exactly under the overlay, so
        // hiding the overlay reveals the editor in the same place.
        horizontalScrollBar()->setValue(0);
        m_fixed->hide();
    }
    return true;
}

void TFixedColumnsGrid::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    QTableView::closeEditor(editor, hint);
    // Shows the overlay again after any editor closes, as long as fixed columns are set and there
    // is a model.
    if (m_count > 0 && model() && m_fixed->isHidden()) {
        m_fixed->show();
        placeFixedPart();
    }
}

// Moving left into a column hidden under the fixed part scrolls it out from under it.
QModelIndex TFixedColumnsGrid::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex current = QTableView::moveCursor(cursorAction, modifiers);
    // With fixedWidth 150 and the new cell's left edge at 120, the scroll value drops by 30, which
    // puts the cell just right of the overlay.
    if (cursorAction == MoveLeft && current.isValid() && !isFixed(current.column())
        && visualRect(current).left() < fixedWidth())
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() + visualRect(current).left() - fixedWidth());
    return current;
}

void TFixedColumnsGrid::scrollTo(const QModelIndex &index, ScrollHint hint)
{
    // Non-fixed cells scroll as usual. A fixed cell is always visible in the overlay, so its
    // sideways position is restored after the base scroll.
    if (!index.isValid() || !isFixed(index.column())) {
        QTableView::scrollTo(index, hint);
        return;
    }
    const int sideways = horizontalScrollBar()->value(); // a fixed cell needs only its row brought into view
    QTableView::scrollTo(index, hint);
    horizontalScrollBar()->setValue(sideways);
}

} // namespace zxf
