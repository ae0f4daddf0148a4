/*
 * Runs the dialog that lists report templates for one order or for a selection of orders, and
 * previews or prints them. Execute stores the source and the model group, refreshes the list and
 * runs the dialog modally. Preview and Print run the current row, and PrintGroup runs every row
 * marked for printing in turn. Each run prepares the report data from the source, loads the
 * template, previews it or prints it on the shared program printer with the printer chosen in the
 * combo, and then releases the data.
 */
#include "ui/reports/ReportListDlg.h"
#include "ui_ReportListDlg.h"

#include "config/InstallConfig.h"
#include "core/Messages.h"
#include "core/TextUtils.h"
#include "orders/Order.h"
#include "orders/OrderSelection.h"
#include "ui/common/DataNavigator.h"
#include "ui/common/GridColumns.h"
#include "ui/common/GridDelegates.h"
#include "ui/common/Guarded.h"
#include "ui/common/ProgramPrinter.h"
#include "ui/reports/ReportListModel.h"
#include "ui/reports/ReportRun.h"

#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScopeGuard>

namespace zxf {

namespace {

// Labels for the two-button question used in group printing; an answer of 1 goes on to the next
// template, and any other stops the group.
const QString kGoOn = QStringLiteral("Продолжить");
const QString kStop = QStringLiteral("Остановить");
const QString kQuestion = QStringLiteral("Вопрос");

} // namespace

TReportListDlg::TReportListDlg(QWidget *parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::TReportListDlg>())
    , m_model(new ReportListModel(this))
{
    m_ui->setupUi(this);
    QTableView *grid = m_ui->Grid;
    grid->setModel(m_model);
    // The first three model columns get the given widths and headers, and the last section
    // stretches over what remains.
    ApplyGridColumns(grid, {{QStringLiteral("Default"), 8, QStringLiteral("Печать")},
                            {QStringLiteral("Copies"), 7, QStringLiteral("Копий")},
                            {QStringLiteral("Name"), 69, QStringLiteral("Документ")}});
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->verticalHeader()->hide();
    grid->setItemDelegateForColumn(ReportListModel::CopiesColumn,
                                   new NumberColumnDelegate(TNumEdit::nsInteger, 3, 0, 0, -1, grid));
    // The name column cannot be edited, so a double click reaches the doubleClicked connection and
    // starts a preview.
    grid->setItemDelegateForColumn(ReportListModel::NameColumn, new ReadOnlyColumnDelegate(grid));
    // The minimum width is taken from the header length after the widths are set, so all columns
    // fit without scrolling.
    grid->setMinimumWidth(grid->horizontalHeader()->length() + 2 * grid->frameWidth());
    fillPrinters();
    resize(sizeHint().width(), 340);

    connect(grid, &QAbstractItemView::doubleClicked, this, [this] { Guarded([this] { Preview(); }); });
    connect(m_ui->PreviewBut, &QPushButton::clicked, this, [this] { Guarded([this] { Preview(); }); });
    connect(m_ui->PrintBut, &QPushButton::clicked, this, [this] { Guarded([this] { Print(); }); });
    connect(m_ui->GroupPrintBut, &QPushButton::clicked, this, [this] { Guarded([this] { PrintGroup(); }); });
    connect(m_ui->CancelBut, &QPushButton::clicked, this, &QDialog::reject);
    // Toggling the check box rebuilds the list and moves back to the first row.
    connect(m_ui->ShowAllCheck, &QCheckBox::toggled, this, [this] { Guarded([this] { refresh(); }); });
}

TReportListDlg::~TReportListDlg() = default;

void TReportListDlg::fillPrinters()
{
    QComboBox *combo = m_ui->PrinterCombo;
    combo->addItems(QPrinterInfo::availablePrinterNames());
    const QString current = ProgramPrinter().printerName();
    // The program printer's current name comes first, then the system default. When neither is
    // listed, the first printer is chosen; with no printers the combo stays empty and run leaves
    // the printer's name as it was.
    const int index = combo->findText(current.isEmpty() ? QPrinterInfo::defaultPrinterName() : current);
    combo->setCurrentIndex(index >= 0 ? index : 0);
}

void TReportListDlg::Execute(TzxfOrder &order)
{
    // The pointer is used only while exec() runs inside this call.
    m_source = &order;
    execute(ReportListModel::OrderGroup);
}

void TReportListDlg::Execute(TzxfOrderSelection &selection)
{
    m_source = &selection;
    execute(ReportListModel::SelectionGroup);
}

void TReportListDlg::execute(int group)
{
    m_group = group;
    // The list is filled before exec(), so the dialog opens on its first row.
    refresh();
    exec();
}

void TReportListDlg::refresh()
{
    m_model->refresh(m_group, m_ui->ShowAllCheck->isChecked());
    // selectRow ignores a row out of range, so an empty list leaves no current row.
    selectRow(0);
}

void TReportListDlg::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    m_ui->Grid->setFocus();
}

// -1 when no row is current; Preview and Print use row 0 in that case.
int TReportListDlg::currentRow() const { return m_ui->Grid->currentIndex().row(); }

void TReportListDlg::selectRow(int row)
{
    if (row >= 0 && row < m_model->rowCount())
        m_ui->Grid->setCurrentIndex(m_model->index(row, ReportListModel::NameColumn));
}

QString TReportListDlg::TemplateFile(const QString &stored)
{
    // The stored name is trimmed before it is resolved against the report folder.
    return ResolvePathCase(DecodeDirPath(ReportDir(), stored.trimmed()));
}

void TReportListDlg::Preview()
{
    // Commits a copies value still being typed, so the run uses it.
    CommitOpenEditor(m_ui->Grid);
    if (m_model->rowCount() > 0)
        run(std::max(currentRow(), 0), Output::Preview, false);
}

void TReportListDlg::Print()
{
    CommitOpenEditor(m_ui->Grid);
    if (m_model->rowCount() > 0)
        run(std::max(currentRow(), 0), Output::Print, false);
}

void TReportListDlg::PrintGroup()
{
    CommitOpenEditor(m_ui->Grid);
    const int current = currentRow();
    // The row that was current before is restored after a full pass, a Stop or an exception.
    const auto back = qScopeGuard([this, current] { selectRow(current); });
    for (int row = 0; row < m_model->rowCount(); ++row) {
        if (!m_model->row(row).isDefault)
            continue;
        // Each template is made current while it prints, so the user sees which one is running.
        selectRow(row);
        if (run(row, Output::Print, true) == Outcome::Stop)
            break;
    }
}

void TReportListDlg::prepareData()
{
    // When the source holds neither pointer, no data is prepared.
    if (auto *order = std::get_if<TzxfOrder *>(&m_source))
        m_data.PrepareReportData(**order);
    else if (auto *selection = std::get_if<TzxfOrderSelection *>(&m_source))
        m_data.PrepareReportData(**selection);
}

TReportListDlg::Outcome TReportListDlg::missingTemplate(const QString &file, bool inGroup)
{
    const QString path = QDir::toNativeSeparators(file);
    // A single run only reports the missing file. In a group the user chooses whether to go on
    // with the next template.
    if (!inGroup) {
        ShowError(QStringLiteral("Невозможно найти файл отчета!\r\nФайл: %1.").arg(path));
        return Outcome::Done;
    }
    const int answer =
        AskTwoButtons(QStringLiteral("Невозможно найти файл отчета!\r\n") + path, kGoOn, kStop, kQuestion);
    return answer == 1 ? Outcome::Done : Outcome::Stop;
}

// One template from loading to its preview or print; the data module is released in any case.
TReportListDlg::Outcome TReportListDlg::run(int row, Output output, bool inGroup)
{
    const ReportListRow entry = m_model->row(row);
    const QString file = TemplateFile(entry.fileName);
    // A blank stored name counts as missing before the path is checked at all.
    if (entry.fileName.trimmed().isEmpty() || !QFileInfo(file).isFile())
        return missingTemplate(file, inGroup);

    prepareData();
    // The guard releases the data module on every return below and also when an exception is
    // rethrown.
    const auto release = qScopeGuard([this] { m_data.ReleaseReportData(); });
    std::unique_ptr<ReportTemplateRun> report;
    try {
        report = LoadReportTemplate(file, m_data);
    } catch (const std::exception &e) {
        // Nothing is printed of a template that could not be read.
        ShowErrorDetail(QStringLiteral("Ошибка подготовки отчета"), ExceptionText(e));
        // Returning Done here lets a group go on with its next template.
        return Outcome::Done;
    }
    QPrinter &printer = ProgramPrinter();
    // The chosen name stays set on the shared printer after the dialog closes; an empty combo
    // leaves the printer as it was.
    if (const QString name = m_ui->PrinterCombo->currentText(); !name.isEmpty())
        printer.setPrinterName(name);
    try {
        if (output == Output::Preview)
            report->preview(this);
        else
            report->print(printer, std::max(entry.copies, 1)); // a row without copies prints one
    } catch (const std::exception &e) {
        if (!inGroup)
            throw;
        const int answer = AskTwoButtons(QStringLiteral("Ошибка печати группы отчетов!\r\n") + ExceptionText(e), kGoOn,
                                         kStop, kQuestion);
        return answer == 1 ? Outcome::Done : Outcome::Stop;
    }
    return Outcome::Done;
}

} // namespace zxf
