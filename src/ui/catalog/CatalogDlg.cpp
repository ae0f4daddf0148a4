/*
 * Shows the catalog table in a grid with fixed leading columns, a navigator for moving, editing
 * and posting, and two lookup combos bound to the current row's Currency and PriceGrp fields.
 * Whenever the dialog is shown or activated, it is resized to the main window's client area less a
 * 50-pixel margin on every side. Printing first posts any pending edit, then previews either the
 * report template or the plain streamed list.
 */
#include "ui/catalog/CatalogDlg.h"
#include "ui_CatalogDlg.h"

#include "catalog/DM.h"
#include "config/InstallConfig.h"
#include "ui/catalog/CatalogReport.h"
#include "ui/catalog/CatalogReportData.h"
#include "ui/common/GridColumns.h"
#include "ui/common/GridDelegates.h"
#include "ui/common/Guarded.h"
#include "ui/common/Icons.h"
#include "ui/reports/ReportRun.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>

namespace zxf {

namespace {

// Grid columns in display order: field name, width and header title; ApplyGridColumns returns the
// model columns it actually shows.
const QList<GridColumn> kColumns = {
    {QStringLiteral("Article"), 20, QStringLiteral("Артикул")},
    {QStringLiteral("ProdArticle"), 20, QStringLiteral("Артикул производителя #1")},
    {QStringLiteral("ProdArticle2"), 20, QStringLiteral("Артикул производителя #2")},
    {QStringLiteral("ProdArticle3"), 20, QStringLiteral("Артикул производителя #3")},
    {QStringLiteral("Price"), 10, QStringLiteral("Цена")},
    {QStringLiteral("CurrencyLookup"), 10, QStringLiteral("Цена")},
    {QStringLiteral("PriceGroupLookup"), 20, QStringLiteral("Ценовая группа")},
    {QStringLiteral("Name"), 100, QStringLiteral("Наименование")},
    {QStringLiteral("Unit"), 10, QStringLiteral("Ед.изм.")},
    {QStringLiteral("Virtual"), 3, QStringLiteral("Фиктивный")},
};

constexpr int kMargin = 50;

// The program's main window: the visible one when there are several.
const QMainWindow *mainWindow()
{
    // Starts with the first main window met and lets any later visible one replace it, so a hidden
    // main window is returned only when none is visible; null when the program has no main window.
    const QMainWindow *found = nullptr;
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *window = qobject_cast<const QMainWindow *>(widget); window && (!found || window->isVisible()))
            found = window;
    return found;
}

// The main window's client area: the window without its menu bar.
QSize mainClientSize()
{
    const QMainWindow *window = mainWindow();
    if (!window)
        return QApplication::primaryScreen() ? QApplication::primaryScreen()->availableSize() : QSize(800, 600);
    QSize size = window->size();
    // A hidden menu bar takes no room, so only a visible one is subtracted.
    if (const QWidget *menu = window->menuWidget(); menu && menu->isVisible())
        size.rheight() -= menu->height();
    return size;
}

} // namespace

TCatalogDlg::TCatalogDlg(QWidget *parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::TCatalogDlg>())
{
    m_ui->setupUi(this);
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    m_ui->PrintBut->setIcon(ThemeIcon(QStringLiteral("document-print"), QStyle::SP_FileDialogDetailedView));
    setupGrid();

    connect(m_ui->OKBut, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_ui->PrintBut, &QToolButton::clicked, this, [this] { Guarded([this] { PrintButClick(); }); });
}

TCatalogDlg::~TCatalogDlg() = default;

void TCatalogDlg::setupGrid()
{
    TDM *dm = DM();
    // Without the data module the grid gets no model and the combos stay unbound.
    if (!dm)
        return;
    TFixedColumnsGrid *grid = m_ui->Grid;
    grid->setModel(dm->T_Catalog);
    const QList<int> shown = ApplyGridColumns(grid, kColumns);
    grid->setItemDelegateForColumn(dm->T_Catalog->columnOf(QStringLiteral("Price")),
                                   new NumberColumnDelegate(TNumEdit::nsFloat, 12, 4, 2, -1, grid));
    grid->setItemDelegateForColumn(dm->T_Catalog->columnOf(QStringLiteral("Virtual")),
                                   new NumberColumnDelegate(TNumEdit::nsInteger, 5, 0, 0, -1, grid));
    grid->setFixedColumns(2);
    // The current cell starts on the first shown column of the first row; shown.value falls back
    // to column 0 when no column is shown, and an empty table gets no current cell.
    if (dm->T_Catalog->rowCount() > 0)
        grid->setCurrentIndex(dm->T_Catalog->index(0, shown.value(0, 0)));

    TDataNavigator *navigator = m_ui->Navigator;
    navigator->setButtons({TDataNavigator::First, TDataNavigator::PriorPage, TDataNavigator::Prior,
                           TDataNavigator::Next, TDataNavigator::NextPage, TDataNavigator::Last,
                           TDataNavigator::Edit, TDataNavigator::Post, TDataNavigator::Cancel,
                           TDataNavigator::Refresh});
    navigator->setRepeatMoves(true);
    navigator->setView(grid);

    m_ui->CurrencyCombo->setLookup(dm->T_Currency, QStringLiteral("ID"), QStringLiteral("Name"), 12,
                                   QStringLiteral("Валюта"));
    // The combo lists currency names from T_Currency but writes the chosen ID into the Currency
    // field of the grid's current row.
    m_ui->CurrencyCombo->setDataField(grid, QStringLiteral("Currency"));
    m_ui->PriceGroupCombo->setLookup(dm->T_PriceGrp, QStringLiteral("GroupID"), QStringLiteral("Name"), 20,
                                     QStringLiteral("Наименование"));
    m_ui->PriceGroupCombo->setDataField(grid, QStringLiteral("PriceGrp"));
}

bool TCatalogDlg::event(QEvent *event)
{
    // Refitting on every activation, not only on the first show, means a size the user gives the
    // window lasts only until it is activated again.
    if (event->type() == QEvent::WindowActivate || event->type() == QEvent::Show)
        fitToMainWindow();
    return QDialog::event(event);
}

void TCatalogDlg::fitToMainWindow()
{
    const QSize client = mainClientSize();
    // For a 1280 by 1000 client area the dialog becomes 1180 by 900 at 50, 50.
    resize(client.width() - 2 * kMargin, client.height() - 2 * kMargin); // the layout's minimum still holds
    move(kMargin, kMargin);
}

QString CatalogTemplateFile()
{
    return QDir(ReportDir()).filePath(QStringLiteral("catalog.xml"));
}

void TCatalogDlg::PrintButClick()
{
    TDM *dm = DM();
    // A pending edit that the navigator cannot post cancels the print, so the report reads only
    // posted rows.
    if (!dm || !m_ui->Navigator->post())
        return;
    const CatalogTable &catalog = *dm->T_Catalog;
    const QString templateFile = CatalogTemplateFile();
    // The row count is asked only when the template exists; it runs a COUNT query under the
    // table's filter, so a catalog of 25000 rows goes to the plain list even with the template
    // present.
    if (!QFileInfo::exists(templateFile) || CatalogReport(catalog).rowCount() > LargestTemplateCatalog) {
        PreviewCatalogReport(catalog, this);
        return;
    }
    CatalogReportData data(catalog);
    // The template walks the catalog through data, which re-reads the table on each walk.
    LoadReportTemplate(templateFile, data)->preview(this);
}

} // namespace zxf
