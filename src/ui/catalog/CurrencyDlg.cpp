/*
 * Lets the exchange rates be edited in a small fixed-size grid over the currency table, with the
 * currency name read-only and the rate numeric to four decimals. Every way of closing passes
 * through done, which commits an open editor and submits the table's changes before closing.
 */
#include "ui/catalog/CurrencyDlg.h"
#include "ui_CurrencyDlg.h"

#include "catalog/DM.h"
#include "core/Messages.h"
#include "ui/common/DataNavigator.h"
#include "ui/common/GridColumns.h"
#include "ui/common/GridDelegates.h"

#include <QApplication>
#include <QHeaderView>
#include <QScreen>
#include <QSqlError>

namespace zxf {

namespace {

constexpr int kRateScale = 4; // "Value" is BCD 4

} // namespace

TCurrencyDlg::TCurrencyDlg(QWidget *parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::TCurrencyDlg>())
{
    m_ui->setupUi(this);
    setFixedSize(219, 240);
    if (const QScreen *screen = QApplication::primaryScreen()) // centred on the screen, not on the caller
        move(screen->availableGeometry().center() - rect().center());
    connect(m_ui->OKBut, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_ui->CancelBut, &QPushButton::clicked, this, &QDialog::reject);

    TDM *dm = DM();
    if (!dm)
        return;
    QTableView *grid = m_ui->Grid;
    grid->setModel(dm->T_Currency);
    ApplyGridColumns(grid, {{QStringLiteral("Name"), 12, QStringLiteral("Валюта")},
                            {QStringLiteral("Value"), 15, QStringLiteral("Курс")}});
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->verticalHeader()->hide();
    grid->setItemDelegateForColumn(dm->T_Currency->columnOf(QStringLiteral("Name")), new ReadOnlyColumnDelegate(grid));
    const int value = dm->T_Currency->columnOf(QStringLiteral("Value"));
    grid->setItemDelegateForColumn(value, new NumberColumnDelegate(TNumEdit::nsFloat, 8, kRateScale, kRateScale,
                                                                   kRateScale, grid));
    if (dm->T_Currency->rowCount() > 0)
        grid->setCurrentIndex(dm->T_Currency->index(0, value));
}

TCurrencyDlg::~TCurrencyDlg() = default;

bool TCurrencyDlg::postPendingEdit()
{
    TDM *dm = DM();
    // Without the data module there is nothing to post, and the window closes.
    if (!dm)
        return true;
    // The open editor's text goes into the model first; otherwise submitAll would miss the cell
    // being typed in.
    CommitOpenEditor(m_ui->Grid);
    CatalogTable *table = dm->T_Currency;
    // A clean table is not submitted; a refused submit shows the driver's message and returns
    // false.
    if (!table->isDirty() || table->submitAll())
        return true;
    ShowError(table->lastError().text());
    return false;
}

// OK, Cancel, Escape and the close box all end here.
void TCurrencyDlg::done(int result)
{
    if (!postPendingEdit())
        return;
    QDialog::done(result);
}

} // namespace zxf
