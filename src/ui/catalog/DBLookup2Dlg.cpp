/*
 * Shows the rows of a caller's model in a grid so the user can pick one, and can narrow a catalog
 * table to a filter while the window is open. Execute resets the per-call state, rereads the
 * table, applies the filter, binds the grid and runs the modal loop. The first activation of the
 * window moves to the target's key row. When exec returns, rememberCurrentRow copies the current
 * row while the filter is still in place, and OK then writes the key into the target. The filter
 * object is destroyed when Execute returns or throws.
 */
#include "ui/catalog/DBLookup2Dlg.h"
#include "ui_DBLookup2Dlg.h"

#include "catalog/CatalogTable.h"
#include "core/Error.h"
#include "ui/common/GridColumns.h"
#include "ui/common/GridSelection.h"
#include "ui/common/Guarded.h"
#include "ui/common/ScopedTableFilter.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QShortcut>
#include <QSqlError>
#include <QTextOption>
#include <optional>

namespace zxf {

namespace {

// Reads the table again as it is stored; a pending edit is posted first, as a refresh does.
void refresh(QAbstractItemModel *model)
{
    // A model with no catalog table behind it, or with a closed one, is shown as it stands.
    CatalogTable *table = TableBehind(model);
    if (!table || !table->isActive())
        return;
    // Pending edits are posted before the reread so that select shows them as stored. A failed
    // post throws with the table's error text, and the table is not read again.
    if (table->isDirty() && !table->submitAll())
        throw Error(table->lastError().text());
    table->select();
}

} // namespace

TDBLookup2Dlg::TDBLookup2Dlg(QWidget *parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::TDBLookup2Dlg>())
{
    m_ui->setupUi(this);
    // Gives the window a maximize button and no context-help button.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint
                   | Qt::WindowCloseButtonHint);
    resize(600, 550);

    // Shows the caller's message centred, word-wrapped, bold and dark red above the grid.
    QPlainTextEdit *memo = m_ui->Memo;
    QTextOption centred(Qt::AlignHCenter);
    centred.setWrapMode(QTextOption::WordWrap);
    memo->document()->setDefaultTextOption(centred);
    QFont bold = memo->font();
    bold.setBold(true);
    memo->setFont(bold);
    QPalette palette = memo->palette();
    palette.setColor(QPalette::Text, QColor(128, 0, 0));
    memo->setPalette(palette);

    m_ui->Grid->verticalHeader()->hide();
    // The filter catches Enter in the grid, which eventFilter turns into OK.
    m_ui->Grid->installEventFilter(this);
    connect(m_ui->Grid, &QAbstractItemView::doubleClicked, this, &QDialog::accept);
    connect(m_ui->OKBut, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_ui->CancelBut, &QPushButton::clicked, this, &QDialog::reject);
    // With WindowShortcut, F3 works wherever the focus is inside this window.
    auto *f3 = new QShortcut(QKeySequence(Qt::Key_F3), this);
    f3->setContext(Qt::WindowShortcut);
    connect(f3, &QShortcut::activated, this, [this] { ToggleWholeRowSelection(m_ui->Grid); });
}

TDBLookup2Dlg::~TDBLookup2Dlg() = default;

bool TDBLookup2Dlg::Execute(QAbstractItemModel *model, const QString &keyField, const QStringList &columns,
                            const QModelIndex &target, const QString &filterText, const QString &caption,
                            const QString &message)
{
    setWindowTitle(caption);
    m_filterText = filterText;
    m_keyField = keyField;
    m_target = target;
    // m_located is reset so that the first activation of each Execute looks for the target again.
    // m_chosen is cleared so that a call that throws leaves no values from an earlier call.
    m_located = false;
    m_chosen.clear();
    m_ui->Memo->setPlainText(message);
    // If refresh throws here, the window never opens and no filter has been applied.
    refresh(model);

    // The filter exists only for a non-empty filter text. Its destruction at the end of Execute
    // brings back the table's previous filter, even when Execute throws.
    std::optional<ScopedTableFilter> filter;
    if (!filterText.isEmpty()) {
        CatalogTable *table = TableBehind(model);
        if (!table)
            throw Error(QStringLiteral("Отбор строк возможен только в таблице каталога"));
        filter.emplace(*table, filterText);
    }
    bind(model, columns);
    const bool confirmed = exec() == QDialog::Accepted;
    // Runs for Cancel as well as OK, and before the filter is removed, so currentRow and
    // chosenValue describe the row as the user saw it.
    rememberCurrentRow();
    if (confirmed && m_target.isValid() && (m_target.flags() & Qt::ItemIsEditable) && m_currentRow >= 0) {
        // The const_cast is needed because a model index only gives a const pointer to its model.
        auto *targetModel = const_cast<QAbstractItemModel *>(m_target.model());
        targetModel->setData(m_target, model->index(m_currentRow, m_keyColumn).data(Qt::EditRole), Qt::EditRole);
    }
    return confirmed;
}

void TDBLookup2Dlg::bind(QAbstractItemModel *model, const QStringList &columns)
{
    m_model = model;
    QTableView *grid = m_ui->Grid;
    grid->setModel(model);
    // The key column is negative when the key field is not in the model; rowOfKey then finds no
    // row.
    m_keyColumn = FieldColumn(model, m_keyField);
    QList<GridColumn> shown;
    for (const QString &field : columns) {
        const FieldDisplay display = DescribeField(model, field);
        shown << GridColumn{field, display.width, display.label};
    }
    ApplyGridColumns(grid, shown);
    grid->horizontalHeader()->setStretchLastSection(true);
    connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) { emit currentRowChanged(current.row()); });
    // Starts on the first row in the first listed column. std::max falls back to column 0 when
    // that field has no column.
    if (model->rowCount() > 0)
        grid->setCurrentIndex(model->index(0, std::max(0, FieldColumn(model, columns.value(0)))));
}

bool TDBLookup2Dlg::event(QEvent *event)
{
    // Only the first activation after Execute positions the grid; later activations, such as
    // returning from another window, leave the cursor alone.
    if (event->type() == QEvent::WindowActivate && !m_located)
        Guarded([this] { onActivated(); });
    return QDialog::event(event);
}

// The first activation opens the window on the target's row.
void TDBLookup2Dlg::onActivated()
{
    // The flag is set before the search, so a repeated activation cannot run the search again.
    m_located = true;
    QTableView *grid = m_ui->Grid;
    if (m_target.isValid() && m_model) {
        if (const int row = rowOfKey(m_target.data(Qt::EditRole)); row >= 0) {
            // Keeps the column that bind made current and changes only the row.
            const QModelIndex index = m_model->index(row, std::max(0, grid->currentIndex().column()));
            grid->setCurrentIndex(index);
            grid->scrollTo(index, QAbstractItemView::PositionAtCenter);
        }
    }
    grid->setFocus();
}

int TDBLookup2Dlg::rowOfKey(const QVariant &key) const
{
    if (m_keyColumn < 0)
        return -1;
    const QString wanted = key.toString();
    // The search fetches further batches as it reaches the end of the loaded rows. For example,
    // with 256 rows loaded and the key on row 300, reaching row 256 triggers fetchMore and the
    // search goes on. It returns -1 when nothing more can be fetched or a fetch adds no rows.
    for (int row = 0;; ++row) {
        if (row >= m_model->rowCount()) {
            if (!m_model->canFetchMore(QModelIndex()))
                return -1;
            m_model->fetchMore(QModelIndex());
            if (row >= m_model->rowCount())
                return -1;
        }
        if (m_model->index(row, m_keyColumn).data(Qt::EditRole).toString().compare(wanted, Qt::CaseInsensitive) == 0)
            return row;
    }
}

// Enter in the grid closes the window with OK.
bool TDBLookup2Dlg::eventFilter(QObject *watched, QEvent *event)
{
    // Returning true keeps the grid from handling Enter itself; all other keys reach the grid
    // unchanged.
    if (watched == m_ui->Grid && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            accept();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TDBLookup2Dlg::rememberCurrentRow()
{
    // With no current index the row is -1, m_chosen stays empty, and chosenValue returns an
    // invalid QVariant.
    m_currentRow = m_ui->Grid->currentIndex().row();
    m_chosen.clear();
    if (!m_model || m_currentRow < 0)
        return;
    // Every column is copied by field name, not only the shown ones, so callers can read fields
    // such as ID or Key.
    for (int column = 0; column < m_model->columnCount(); ++column)
        m_chosen.insert(FieldName(m_model, column), m_model->index(m_currentRow, column).data(Qt::EditRole));
}

} // namespace zxf
