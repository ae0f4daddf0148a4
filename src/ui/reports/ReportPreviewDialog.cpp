/*
 * Turns a template and its data into laid-out pages and shows them one at a time. prepare() runs
 * the report engine while the window is already visible and busy, handling events between pages so
 * the user can close it to cancel. setDocument() then stores the pages and goes back to the first
 * one. Every way of moving between pages (buttons, page number box, keys) ends in
 * setCurrentPage(), which clamps the page and refreshes the controls and the page view. Zoom
 * choices go through setZoom(), and zoomFactor() derives the scale from the scroll area's size for
 * the two fit modes. Printing, PDF and export all work on the stored document.
 */
#include "ui/reports/ReportPreviewDialog.h"
#include "ui_ReportPreviewDialog.h"

#include "core/Error.h"
#include "reports/ReportEngine.h"
#include "reports/ReportExport.h"
#include "reports/ReportRenderer.h"
#include "ui/common/FileDialogs.h"
#include "ui/common/Guarded.h"
#include "ui/common/Icons.h"
#include "ui/common/ProgramPrinter.h"
#include "ui/common/WaitCursor.h"
#include "ui/reports/ReportPageView.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollBar>

namespace zxf {

namespace {

// Combo item data holds these percentages; -1 and 0 are taken by the two fit modes.
const int ZoomPercents[] = {50, 75, 100, 150, 200};

} // namespace

ReportPreviewDialog::ReportPreviewDialog(QWidget *parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::ReportPreviewDialog>()), m_view(new ReportPageView)
{
    m_ui->setupUi(this);
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    m_ui->PageArea->setWidget(m_view);
    m_ui->PageArea->setBackgroundRole(QPalette::Dark);
    m_ui->ProgressLabel->hide();
    m_ui->FirstPageBut->setIcon(ThemeIcon(QStringLiteral("go-first"), QStyle::SP_MediaSkipBackward));
    m_ui->PriorPageBut->setIcon(ThemeIcon(QStringLiteral("go-previous"), QStyle::SP_ArrowLeft));
    m_ui->NextPageBut->setIcon(ThemeIcon(QStringLiteral("go-next"), QStyle::SP_ArrowRight));
    m_ui->LastPageBut->setIcon(ThemeIcon(QStringLiteral("go-last"), QStyle::SP_MediaSkipForward));
    m_ui->PrintBut->setIcon(ThemeIcon(QStringLiteral("document-print"), QStyle::SP_FileDialogDetailedView));
    m_ui->PdfBut->setIcon(ThemeIcon(QStringLiteral("document-save-as"), QStyle::SP_DialogSaveButton));
    fillZoomChoices();

    connect(m_ui->FirstPageBut, &QToolButton::clicked, this, [this] { setCurrentPage(0); });
    connect(m_ui->PriorPageBut, &QToolButton::clicked, this, [this] { setCurrentPage(m_page - 1); });
    connect(m_ui->NextPageBut, &QToolButton::clicked, this, [this] { setCurrentPage(m_page + 1); });
    connect(m_ui->LastPageBut, &QToolButton::clicked, this,
            [this] { setCurrentPage(int(m_document.pages.size()) - 1); });
    // The box counts from 1 and pages from 0. updatePageControls() blocks its signals while
    // setting it, so this does not fire again.
    connect(m_ui->PageSpin, &QSpinBox::valueChanged, this, [this](int value) { setCurrentPage(value - 1); });
    connect(m_ui->ZoomCombo, &QComboBox::activated, this, &ReportPreviewDialog::zoomChosen);
    connect(m_ui->PrintBut, &QPushButton::clicked, this, [this] { Guarded([this] { printDocument(); }); });
    connect(m_ui->PdfBut, &QPushButton::clicked, this, [this] { Guarded([this] { savePdf(); }); });
    connect(m_ui->ExportBut, &QPushButton::clicked, this, [this] { Guarded([this] { exportDocument(); }); });
    connect(m_ui->CloseBut, &QPushButton::clicked, this, &ReportPreviewDialog::reject);

    // PgUp and PgDn turn pages instead of scrolling the page area
    m_ui->PageArea->installEventFilter(this);
    m_view->installEventFilter(this);
    m_ui->PageSpin->installEventFilter(this);
    // With no pages yet, this disables navigation and output and shows "из 0".
    updatePageControls();
}

ReportPreviewDialog::~ReportPreviewDialog() = default;

void ReportPreviewDialog::fillZoomChoices()
{
    // Item data -1 means fit width and 0 whole page; zoomChosen() decodes it. Index 0 matches the
    // default FitWidth mode.
    m_ui->ZoomCombo->addItem(QStringLiteral("По ширине"), -1);
    m_ui->ZoomCombo->addItem(QStringLiteral("Страница целиком"), 0);
    for (const int percent : ZoomPercents)
        m_ui->ZoomCombo->addItem(QStringLiteral("%1%").arg(percent), percent);
    m_ui->ZoomCombo->setCurrentIndex(0);
}

void ReportPreviewDialog::zoomChosen(int index)
{
    // For example, the "150%" item carries 150, giving Percent mode and a factor of 1.5.
    const int value = m_ui->ZoomCombo->itemData(index).toInt();
    if (value < 0)
        setZoom(ZoomMode::FitWidth);
    else if (value == 0)
        setZoom(ZoomMode::WholePage);
    else
        setZoom(ZoomMode::Percent, value);
}

bool ReportPreviewDialog::prepare(const ReportTemplate &reportTemplate, ReportDataProvider *provider)
{
    setWindowTitle(reportTemplate.title.isEmpty() ? QStringLiteral("Предварительный просмотр")
                                                  : QStringLiteral("Предварительный просмотр - ") + reportTemplate.title);
    // The window is shown before layout starts so the progress line is visible and the window can
    // be closed to cancel.
    show();
    setBusy(true);
    m_cancelled = false;
    ReportEngine engine(reportTemplate, provider);
    QElapsedTimer sinceEvents;
    sinceEvents.start();
    // The callback captures locals by reference, so it is only valid during engine.run() below.
    engine.setProgress([&](int pass, int pages) {
        // the window stays responsive: events are handled every few hundredths of a second
        if (sinceEvents.elapsed() >= 40) {
            m_ui->ProgressLabel->setText(pass > 1 ? QStringLiteral("Подготовка отчета: страница %1 (второй проход)").arg(pages)
                                                  : QStringLiteral("Подготовка отчета: страница %1").arg(pages));
            QCoreApplication::processEvents();
            sinceEvents.restart();
        }
        // After reject() sets m_cancelled, the callback answers false from then on.
        return !m_cancelled;
    });
    std::optional<ReportDocument> document;
    try {
        document = engine.run();
    } catch (...) {
        setBusy(false);
        // Busy state is undone before the engine's error goes on to the caller.
        throw;
    }
    setBusy(false);
    // The engine produced no document or the user closed the window; the caller then skips exec().
    if (!document || m_cancelled)
        return false;
    setDocument(std::move(*document));
    return true;
}

// updatePageControls() later narrows the output buttons further, by page count.
void ReportPreviewDialog::setBusy(bool busy)
{
    m_preparing = busy;
    for (QWidget *w : {static_cast<QWidget *>(m_ui->PrintBut), static_cast<QWidget *>(m_ui->PdfBut),
                       static_cast<QWidget *>(m_ui->ExportBut), static_cast<QWidget *>(m_ui->ZoomCombo),
                       static_cast<QWidget *>(m_ui->PageSpin)})
        w->setEnabled(!busy);
    m_ui->ProgressLabel->setText(busy ? QStringLiteral("Подготовка отчета...") : QString());
    m_ui->ProgressLabel->setVisible(busy);
}

void ReportPreviewDialog::setDocument(ReportDocument document)
{
    m_document = std::move(document);
    m_page = 0;
    // A title set in the laid-out document replaces the template's title given in prepare().
    if (!m_document.title.isEmpty())
        setWindowTitle(QStringLiteral("Предварительный просмотр - ") + m_document.title);
    updatePageControls();
    updateView();
}

void ReportPreviewDialog::setCurrentPage(int page)
{
    const int count = int(m_document.pages.size());
    // With 5 pages, page 7 becomes 4 and -1 becomes 0; with no pages the result is always 0.
    page = std::clamp(page, 0, std::max(0, count - 1));
    // The view is redrawn when the page changed or when the fit factor changed since the last
    // draw. The controls are refreshed either way, so the box shows the clamped page.
    if (page == m_page && m_view->zoom() == zoomFactor())
        return updatePageControls();
    m_page = page;
    updatePageControls();
    updateView();
    // A new page starts scrolled to its top.
    m_ui->PageArea->verticalScrollBar()->setValue(0);
}

void ReportPreviewDialog::setZoom(ZoomMode mode, int percent)
{
    m_zoomMode = mode;
    m_percent = percent;
    // The combo follows the mode: index 0 fit width, 1 whole page. A percentage not in the list
    // makes findData() return -1, and index 0 is selected.
    int index = 0;
    if (mode == ZoomMode::WholePage)
        index = 1;
    else if (mode == ZoomMode::Percent)
        index = std::max(0, m_ui->ZoomCombo->findData(percent));
    m_ui->ZoomCombo->setCurrentIndex(index);
    updateView();
}

double ReportPreviewDialog::zoomFactor() const
{
    if (m_document.pages.empty())
        return 1;
    const QSizeF pageMm = m_document.pages[m_page].size;
    const double dotsPerMm = m_view->logicalDpiX() / 25.4;
    // The desk on both sides and the width of a vertical scroll bar are left out, so the page fits
    // without a horizontal scroll bar. For example, 210 mm at 96 dpi is about 794 pixels; 900 - 24
    // - 17 = 859 available pixels give about 1.08.
    const QSize viewport = m_ui->PageArea->maximumViewportSize()
                           - QSize(2 * ReportPageView::Desk, 2 * ReportPageView::Desk)
                           - QSize(m_ui->PageArea->verticalScrollBar()->sizeHint().width(), 0);
    switch (m_zoomMode) {
    // Never below 0.1, even in a tiny window.
    case ZoomMode::FitWidth: return std::max(0.1, viewport.width() / (pageMm.width() * dotsPerMm));
    case ZoomMode::WholePage:
        return std::max(0.1, std::min(viewport.width() / (pageMm.width() * dotsPerMm),
                                      viewport.height() / (pageMm.height() * dotsPerMm)));
    case ZoomMode::Percent: return m_percent / 100.0;
    }
    return 1;
}

void ReportPreviewDialog::updatePageControls()
{
    const int count = int(m_document.pages.size());
    // Blocking keeps setValue() from calling setCurrentPage() through valueChanged.
    const QSignalBlocker block(m_ui->PageSpin);
    // The maximum is at least 1, so an empty document shows page 1 "из 0".
    m_ui->PageSpin->setMaximum(std::max(1, count));
    m_ui->PageSpin->setValue(m_page + 1);
    m_ui->PageCountLabel->setText(QStringLiteral("из %1").arg(count));
    const bool ready = !m_preparing && count > 0;
    m_ui->FirstPageBut->setEnabled(ready && m_page > 0);
    m_ui->PriorPageBut->setEnabled(ready && m_page > 0);
    m_ui->NextPageBut->setEnabled(ready && m_page < count - 1);
    m_ui->LastPageBut->setEnabled(ready && m_page < count - 1);
    for (QWidget *w : {static_cast<QWidget *>(m_ui->PrintBut), static_cast<QWidget *>(m_ui->PdfBut),
                       static_cast<QWidget *>(m_ui->ExportBut)})
        w->setEnabled(ready);
}

void ReportPreviewDialog::updateView()
{
    // Without pages the view gets a null page and shows only the desk.
    m_view->setPage(m_document.pages.empty() ? nullptr : &m_document.pages[m_page], zoomFactor());
}

// Used by both the event filter and keyPressEvent(); true means the key was used and must go no
// further.
bool ReportPreviewDialog::navigationKey(int key)
{
    switch (key) {
    case Qt::Key_PageUp: setCurrentPage(m_page - 1); return true;
    case Qt::Key_PageDown: setCurrentPage(m_page + 1); return true;
    case Qt::Key_Home: setCurrentPage(0); return true;
    case Qt::Key_End: setCurrentPage(int(m_document.pages.size()) - 1); return true;
    default: return false;
    }
}

bool ReportPreviewDialog::eventFilter(QObject *watched, QEvent *event)
{
    // the page area has its new size here, the dialog's own resize event comes before its layout
    if (watched == m_ui->PageArea && event->type() == QEvent::Resize && m_zoomMode != ZoomMode::Percent)
        updateView();
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Only unmodified keys turn pages, so combinations such as Ctrl+Home still reach the
        // widgets.
        if (key->modifiers() == Qt::NoModifier && navigationKey(key->key()))
            return true;
        // Enter in the page number goes to that page and must not reach the dialog's buttons
        if (watched == m_ui->PageSpin && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            // Commits the typed text first, so value() reflects what was entered rather than the
            // last accepted value.
            m_ui->PageSpin->interpretText();
            setCurrentPage(m_ui->PageSpin->value() - 1);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void ReportPreviewDialog::keyPressEvent(QKeyEvent *event)
{
    if (event->modifiers() == Qt::NoModifier && navigationKey(event->key()))
        return;
    QDialog::keyPressEvent(event);
}

void ReportPreviewDialog::reject()
{
    // closing while the report is being laid out cancels it; prepare() then returns
    m_cancelled = true;
    QDialog::reject();
}

// Prints on the shared program printer; the dialog allows choosing pages 1 to the page count.
void ReportPreviewDialog::printDocument()
{
    QPrinter &printer = ProgramPrinter();
    QPrintDialog dialog(&printer, this);
    dialog.setObjectName(QStringLiteral("ReportPrintDlg"));
    dialog.setMinMax(1, int(m_document.pages.size()));
    dialog.setOption(QAbstractPrintDialog::PrintPageRange);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The default range 0 to -1 means every page. A chosen range such as 2–4 becomes 0-based 1–3.
    int first = 0, last = -1;
    if (printer.printRange() == QPrinter::PageRange) {
        first = printer.fromPage() - 1;
        last = printer.toPage() - 1;
    }
    HourglassCursor wait;
    // The copy count chosen in the dialog is passed on; PrintReportDocument() sets the printer's
    // copy count again itself.
    if (!PrintReportDocument(printer, m_document, printer.copyCount(), first, last))
        throw Error(QStringLiteral("Ошибка печати: принтер не принял задание"));
}

void ReportPreviewDialog::savePdf()
{
    FileDialogRequest request;
    request.mode = FileDialogRequest::Mode::Save;
    request.objectName = QStringLiteral("SaveReportPdfDlg");
    request.title = QStringLiteral("Сохранить отчет в PDF");
    request.filters = FileDialogFilters(QStringLiteral("Документ PDF (*.pdf)|*.pdf"));
    // The document title is the suggested file name; cancelling or choosing nothing leaves without
    // saving.
    request.fileName = m_document.title;
    request.defaultSuffix = QStringLiteral("pdf");
    const auto chosen = RunFileDialog(this, request);
    if (!chosen || chosen->files.isEmpty())
        return;
    HourglassCursor wait;
    SaveReportPdf(m_document, chosen->files.first());
}

void ReportPreviewDialog::exportDocument()
{
    FileDialogRequest request;
    request.mode = FileDialogRequest::Mode::Save;
    request.objectName = QStringLiteral("ExportReportDlg");
    request.title = QStringLiteral("Экспорт отчета");
    request.filters = FileDialogFilters(
        QStringLiteral("Текст (*.txt)|*.txt|Таблица CSV (*.csv)|*.csv|Страница HTML (*.html)|*.html"));
    request.fileName = m_document.title;
    request.defaultSuffix = QStringLiteral("txt");
    const auto chosen = RunFileDialog(this, request);
    if (!chosen || chosen->files.isEmpty())
        return;
    const QString path = chosen->files.first();
    ReportExportFormat format = ReportExportFormat::Text;
    // When the path does not give a format, the chosen filter does. Its index is taken as counting
    // from 1 and clamped to 1..3, so the second filter gives Csv.
    if (!ReportExportFormatFor(path, format)) {
        const ReportExportFormat byFilter[] = {ReportExportFormat::Text, ReportExportFormat::Csv,
                                               ReportExportFormat::Html};
        format = byFilter[std::clamp(chosen->filterIndex, 1, 3) - 1];
    }
    HourglassCursor wait;
    SaveReportExport(m_document, path, format);
}

bool PrintReportDocument(QPrinter &printer, const ReportDocument &document, int copies, int firstPage, int lastPage)
{
    // Full page puts drawing coordinates at the sheet's corner, not inside the margins.
    printer.setFullPage(true);
    printer.setDocName(document.title);
    // A count below 1 is taken as one copy.
    copies = std::max(1, copies);
    printer.setCopyCount(copies);
    printer.setCollateCopies(false);
    // One copy, or a printer that makes copies itself, needs one pass over the chosen range.
    if (copies == 1 || printer.supportsMultipleCopies())
        return ReportRenderer::render(printer, document, firstPage, lastPage);
    // the printer cannot make copies itself: each page is sent as often as asked
    printer.setCopyCount(1);
    ReportDocument repeated;
    repeated.title = document.title;
    // Builds each page's copies one after another. With 3 pages, 2 copies and the default range,
    // the order is 0, 0, 1, 1, 2, 2; lastPage -1 or beyond the end means the last page.
    const int last = lastPage < 0 ? int(document.pages.size()) - 1 : std::min(lastPage, int(document.pages.size()) - 1);
    for (int i = std::max(0, firstPage); i <= last; ++i)
        for (int c = 0; c < copies; ++c)
            repeated.pages.push_back(document.pages[i]);
    // The repeated document already holds only the chosen range, so it is rendered whole.
    return ReportRenderer::render(printer, repeated);
}

} // namespace zxf
