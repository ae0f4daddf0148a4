/*
 * Edits the price-group table in place in a grid with three columns and number editors, together
 * with a navigator for moving, inserting, posting and cancelling. Besides the navigator, the grid
 * takes Insert to add a row and Ctrl+Delete to delete one. m_inserted tracks a row just inserted
 * through the grid: rowsInserted sets it, the first dataChanged that covers the row clears it, and
 * a focus change away from the grid reverts it. Each activation of the window shows the first page
 * again.
 */
#include "ui/catalog/PriceGroupDlg.h"
#include "ui_PriceGroupDlg.h"

#include "catalog/DM.h"
#include "ui/common/GridColumns.h"
#include "ui/common/GridDelegates.h"
#include "ui/common/Guarded.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScreen>

namespace zxf {

namespace {

constexpr int kReduceScale = 2; // "Reduce_1" is BCD 2

} // namespace

TPriceGroupDlg::TPriceGroupDlg(QWidget *parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::TPriceGroupDlg>())
{
    m_ui->setupUi(this);
    // Centring uses rect() after setFixedSize, so the final size is used. Without a primary screen
    // the window stays where Qt places it.
    setFixedSize(362, 372);
    if (const QScreen *screen = QApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    connect(m_ui->OKBut, &QPushButton::clicked, this, &QDialog::accept);
    setupGrid();
}

TPriceGroupDlg::~TPriceGroupDlg() = default;

void TPriceGroupDlg::setupGrid()
{
    TDataNavigator *navigator = m_ui->Navigator;
    navigator->setButtons({TDataNavigator::First, TDataNavigator::Prior, TDataNavigator::Next, TDataNavigator::Last,
                           TDataNavigator::Insert, TDataNavigator::Edit, TDataNavigator::Post,
                           TDataNavigator::Cancel, TDataNavigator::Refresh});
    navigator->setHints({QStringLiteral("Первая"), QStringLiteral("Предыдущая"), QStringLiteral("Следующая"),
                         QStringLiteral("Последняя"), QStringLiteral("Новая"), QStringLiteral("Удалить"),
                         QStringLiteral("Редактировать"), QStringLiteral("Записать изменения"),
                         QStringLiteral("Отказаться от изменений"), QStringLiteral("Обновить экран")});
    TDM *dm = DM();
    // Without a data module the navigator still has its buttons, but the grid has no model.
    if (!dm)
        return;
    CatalogTable *table = dm->T_PriceGrp;
    QTableView *grid = m_ui->Grid;
    grid->setModel(table);
    ApplyGridColumns(grid, {{QStringLiteral("GroupID"), 10, QStringLiteral("Код группы")},
                            {QStringLiteral("Name"), 28, QStringLiteral("Наименование")},
                            {QStringLiteral("Reduce_1"), 10, QStringLiteral("Скидка, %")}});
    // The name takes what the fixed window leaves beside the code and the reduction.
    grid->horizontalHeader()->setSectionResizeMode(table->columnOf(QStringLiteral("Name")), QHeaderView::Stretch);
    grid->setItemDelegateForColumn(table->columnOf(QStringLiteral("GroupID")),
                                   new NumberColumnDelegate(TNumEdit::nsInteger, 5, 0, 0, -1, grid));
    grid->setItemDelegateForColumn(table->columnOf(QStringLiteral("Reduce_1")),
                                   new NumberColumnDelegate(TNumEdit::nsFloat, 8, kReduceScale, kReduceScale,
                                                            kReduceScale, grid));
    // Starts on the code cell of the first row when there are any rows.
    if (table->rowCount() > 0)
        grid->setCurrentIndex(table->index(0, table->columnOf(QStringLiteral("GroupID"))));
    // The navigator is attached only after the grid has its model and current cell.
    navigator->setView(grid);

    grid->installEventFilter(this);
    // Only the first of the inserted rows is tracked, and a later insert replaces an earlier
    // tracked one.
    connect(table, &QAbstractItemModel::rowsInserted, this, [this, table](const QModelIndex &, int first) {
        if (table->isDirty(table->index(first, 0))) // a new row, not rows read in
            m_inserted = table->index(first, 0);
    });
    // Any change that covers the tracked row counts as the user filling it in, so the row is kept.
    connect(table, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex &topLeft, const QModelIndex &bottomRight) {
        if (m_inserted.isValid() && m_inserted.row() >= topLeft.row() && m_inserted.row() <= bottomRight.row())
            m_inserted = QPersistentModelIndex();
    });
    // Application-wide focus changes catch the focus leaving the grid for any widget, even in
    // another window. The dialog as context ends the connection when the dialog is destroyed.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        Guarded([&] { dropUnchangedInsert(now); });
    });
}

bool TPriceGroupDlg::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate)
        m_ui->PageControl->setCurrentIndex(0);
    return QDialog::event(event);
}

// Insert adds a row, Ctrl+Delete deletes the current one without asking.
bool TPriceGroupDlg::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_ui->Grid && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // The keypad modifier is removed so that Insert and Delete on the numeric keypad act like
        // the main keys.
        const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
        if (key->key() == Qt::Key_Insert && modifiers == Qt::NoModifier) {
            Guarded([this] { m_ui->Navigator->insertRow(); });
            return true;
        }
        if (key->key() == Qt::Key_Delete && modifiers == Qt::ControlModifier) {
            Guarded([this] { m_ui->Navigator->deleteRow(); });
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TPriceGroupDlg::dropUnchangedInsert(QWidget *nowFocused)
{
    QTableView *grid = m_ui->Grid;
    // Focus moving to the grid or one of its children, such as a cell editor, keeps the row. A
    // null new focus, when the application loses focus, drops the row.
    if (!m_inserted.isValid() || (nowFocused && (nowFocused == grid || grid->isAncestorOf(nowFocused))))
        return;
    const int row = m_inserted.row();
    // Tracking is cleared before the revert, so nothing the revert triggers finds the row still
    // tracked.
    m_inserted = QPersistentModelIndex();
    // Reverting a row that was inserted and never posted removes it from the model.
    if (auto *table = qobject_cast<QSqlTableModel *>(grid->model()))
        table->revertRow(row);
}

} // namespace zxf
