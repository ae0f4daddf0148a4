/*
 * Runs the report template editor: the text in the editor is read as a template, laid out on
 * preview data and shown a page at a time beside it. Every text change restarts a single-shot
 * timer, and its timeout calls refreshPreview, which rebuilds m_template and m_document and clamps
 * m_page. updatePageControls and updateView then bring the buttons and the page view in line with
 * them. Loading records whether the file had a byte order mark and CRLF line ends, and saving
 * writes them back. open and closing the window first go through askSaveChanges.
 */
#include "ui/reports/ReportDesignDlg.h"
#include "ui_ReportDesignDlg.h"

#include "catalog/CatalogSnapshot.h"
#include "config/InstallConfig.h"
#include "core/Error.h"
#include "core/Messages.h"
#include "core/RegularSaveFile.h"
#include "orders/DemoOrder.h"
#include "orders/Order.h"
#include "reports/DM_Report.h"
#include "reports/ReportEngine.h"
#include "reports/ReportTemplateError.h"
#include "reports/ReportTemplateReader.h"
#include "ui/common/FileDialogs.h"
#include "ui/common/Guarded.h"
#include "ui/common/Icons.h"
#include "ui/common/MessageBoxes.h"
#include "ui/reports/ReportPageView.h"
#include "ui/reports/TemplateEdit.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScrollBar>
#include <QShortcut>
#include <QStringDecoder>

namespace zxf {

namespace {

// loadFromFile reads one byte past this limit, so a longer file is caught without reading all of
// it.
constexpr qint64 MaxTemplateBytes = 16 * 1024 * 1024; // as the template reader takes them
// Removed from the text on load and put in front of the bytes again on save when m_byteOrderMark
// is set.
const QByteArray Utf8ByteOrderMark("\xEF\xBB\xBF");

// The text a new template starts from.
const QString NewTemplateText = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                               "<report title=\"\">\n"
                                               "  <page size=\"A4\" orientation=\"portrait\"/>\n"
                                               "</report>\n");

} // namespace

// m_view has no parent when created; PageArea takes it over through setWidget. The three event
// filters feed eventFilter. newTemplate's setPlainText emits textChanged, which starts the preview
// timer, so the first preview appears PreviewDelayMs after the window opens.
TReportDesignDlg::TReportDesignDlg(QWidget *parent)
    : QWidget(parent, Qt::Window), m_ui(std::make_unique<Ui::ReportDesignDlg>()), m_view(new ReportPageView)
{
    m_ui->setupUi(this);
    setObjectName(QStringLiteral("ReportDesignDlg"));
    m_ui->PageArea->setWidget(m_view);
    m_ui->PageArea->setBackgroundRole(QPalette::Dark);
    m_ui->Splitter->setStretchFactor(0, 1);
    m_ui->Splitter->setStretchFactor(1, 1);
    m_ui->Splitter->setSizes({1000, 1000}); // halves, whatever the panes' own widths
    m_ui->FirstPageBut->setIcon(ThemeIcon(QStringLiteral("go-first"), QStyle::SP_MediaSkipBackward));
    m_ui->PriorPageBut->setIcon(ThemeIcon(QStringLiteral("go-previous"), QStyle::SP_ArrowLeft));
    m_ui->NextPageBut->setIcon(ThemeIcon(QStringLiteral("go-next"), QStyle::SP_ArrowRight));
    m_ui->LastPageBut->setIcon(ThemeIcon(QStringLiteral("go-last"), QStyle::SP_MediaSkipForward));
    m_ui->OpenBut->setIcon(ThemeIcon(QStringLiteral("document-open"), QStyle::SP_DialogOpenButton));
    m_ui->SaveBut->setIcon(ThemeIcon(QStringLiteral("document-save"), QStyle::SP_DialogSaveButton));
    m_ui->ErrorLabel->setCursor(Qt::PointingHandCursor);
    m_ui->ErrorLabel->installEventFilter(this);
    m_ui->PageArea->installEventFilter(this);
    m_ui->FileLabel->installEventFilter(this);

    m_previewTimer.setSingleShot(true);
    m_previewTimer.setInterval(PreviewDelayMs);
    // Guarded wraps each slot so that an Error thrown inside it goes no further than the slot.
    connect(&m_previewTimer, &QTimer::timeout, this, [this] { Guarded([this] { refreshPreview(); }); });
    connect(m_ui->TemplateEdit, &QPlainTextEdit::textChanged, this, [this] { m_previewTimer.start(); });
    // The window title's [*] marker follows the document's modified flag, including after
    // saveToFile clears it.
    connect(m_ui->TemplateEdit->document(), &QTextDocument::modificationChanged, this, &QWidget::setWindowModified);

    connect(m_ui->OpenBut, &QPushButton::clicked, this, [this] { Guarded([this] { open(); }); });
    connect(m_ui->SaveBut, &QPushButton::clicked, this, [this] { Guarded([this] { save(); }); });
    connect(m_ui->SaveAsBut, &QPushButton::clicked, this, [this] { Guarded([this] { saveAs(); }); });
    connect(new QShortcut(QKeySequence::Open, this), &QShortcut::activated, this, [this] { Guarded([this] { open(); }); });
    connect(new QShortcut(QKeySequence::Save, this), &QShortcut::activated, this, [this] { Guarded([this] { save(); }); });

    // setCurrentPage clamps, so Prior on the first page or Last on a document without pages stays
    // on page 0.
    connect(m_ui->FirstPageBut, &QToolButton::clicked, this, [this] { setCurrentPage(0); });
    connect(m_ui->PriorPageBut, &QToolButton::clicked, this, [this] { setCurrentPage(m_page - 1); });
    connect(m_ui->NextPageBut, &QToolButton::clicked, this, [this] { setCurrentPage(m_page + 1); });
    connect(m_ui->LastPageBut, &QToolButton::clicked, this, [this] { setCurrentPage(pageCount() - 1); });
    // The spin box counts pages from 1 while m_page counts from 0.
    connect(m_ui->PageSpin, &QSpinBox::valueChanged, this, [this](int value) { setCurrentPage(value - 1); });

    newTemplate();
    m_ui->TemplateEdit->setFocus();
}

TReportDesignDlg::~TReportDesignDlg()
{
    // the pages draw their sketches from the data module
    clearPages();
}

// The editor is shown even when the load fails, because the constructor has already set a new
// template and loadFromFile throws before it changes any member.
TReportDesignDlg *TReportDesignDlg::DesignReport(QWidget *parent, const QString &fileName)
{
    auto *editor = new TReportDesignDlg(parent);
    editor->setAttribute(Qt::WA_DeleteOnClose);
    if (!fileName.isEmpty())
        Guarded([&] { editor->loadFromFile(fileName); });
    editor->show();
    return editor;
}

// A new template has no file and is written as UTF-8 without the mark and with LF line ends.
void TReportDesignDlg::newTemplate()
{
    m_fileName.clear();
    m_byteOrderMark = false;
    m_crlf = false;
    setText(NewTemplateText);
}

// The loaded or new text counts as unmodified, so askSaveChanges does not ask about text the user
// has not touched.
void TReportDesignDlg::setText(const QString &text)
{
    m_ui->TemplateEdit->setPlainText(text);
    m_ui->TemplateEdit->document()->setModified(false);
    setWindowModified(false);
    updateTitle();
}

bool TReportDesignDlg::isModified() const { return m_ui->TemplateEdit->document()->isModified(); }

QString TReportDesignDlg::displayName() const
{
    return m_fileName.isEmpty() ? QStringLiteral("Новый шаблон") : QFileInfo(m_fileName).fileName();
}

// The folder handed to the template reader with the text: the file's own folder, or the report
// folder for a template not yet saved.
QString TReportDesignDlg::templateFolder() const
{
    return m_fileName.isEmpty() ? ReportDir() : QFileInfo(m_fileName).absolutePath();
}

void TReportDesignDlg::updateTitle()
{
    // The [*] in the title is where Qt shows the window-modified marker.
    setWindowTitle(QStringLiteral("Дизайнер отчетов - %1[*]").arg(displayName()));
    // the path is cut on the left when the pane is narrow; the whole of it is in the hint
    const QString path = m_fileName.isEmpty() ? displayName() : QDir::toNativeSeparators(m_fileName);
    m_ui->FileLabel->setToolTip(path);
    showFilePath();
}

// The label's text is derived from its tooltip, and eventFilter runs this again on every resize so
// the elision fits the current width.
void TReportDesignDlg::showFilePath()
{
    QLabel *label = m_ui->FileLabel;
    label->setText(label->fontMetrics().elidedText(label->toolTip(), Qt::ElideLeft, label->width()));
}

// Every check throws before a member changes, so a failed load leaves the current template in
// place.
void TReportDesignDlg::loadFromFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Не удается открыть шаблон [%1]: %2").arg(QDir::toNativeSeparators(path),
                                                                           file.errorString()));
    // A file of exactly MaxTemplateBytes loads, while one byte more is refused.
    QByteArray bytes = file.read(MaxTemplateBytes + 1);
    if (bytes.size() > MaxTemplateBytes)
        throw Error(QStringLiteral("Слишком большой файл шаблона [%1]").arg(QDir::toNativeSeparators(path)));
    // the editor writes the file back as it came: UTF-8 with or without the mark, its line ends
    const bool byteOrderMark = bytes.startsWith(Utf8ByteOrderMark);
    if (byteOrderMark)
        bytes.remove(0, Utf8ByteOrderMark.size());
    // With hasError checked, an invalid sequence rejects the file instead of being decoded as
    // replacement characters.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    if (decoder.hasError())
        throw Error(QStringLiteral("Шаблон [%1] не в кодировке UTF-8").arg(QDir::toNativeSeparators(path)));
    m_fileName = QFileInfo(path).absoluteFilePath();
    m_byteOrderMark = byteOrderMark;
    // One CRLF anywhere is enough to set the flag; all CRLFs then become LF in the editor, so a
    // file with mixed line ends is saved with CRLF throughout.
    m_crlf = bytes.contains("\r\n");
    QString lines = text;
    setText(lines.replace(QLatin1String("\r\n"), QLatin1String("\n")));
    // The preview is laid out at once, and refreshPreview stops the timer that setPlainText has
    // just started.
    refreshPreview();
}

// The reverse of loadFromFile: LF becomes CRLF and the mark is added back as the flags say. On
// failure the file name and the modified flag stay as they were.
void TReportDesignDlg::saveToFile(const QString &path)
{
    QString text = m_ui->TemplateEdit->toPlainText();
    if (m_crlf)
        text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    QByteArray bytes = text.toUtf8();
    if (m_byteOrderMark)
        bytes.prepend(Utf8ByteOrderMark);
    RegularSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw Error(QStringLiteral("Не удается сохранить шаблон [%1]: %2").arg(QDir::toNativeSeparators(path),
                                                                             file.errorString()));
    m_fileName = QFileInfo(path).absoluteFilePath();
    m_ui->TemplateEdit->document()->setModified(false);
    updateTitle();
}

bool TReportDesignDlg::mayWriteText() const
{
    try {
        // The template read here is thrown away, because the call only checks that the text reads.
        ReportTemplateReader::readText(m_ui->TemplateEdit->toPlainText(), displayName(), templateFolder());
        return true;
    } catch (const Error &error) {
        return AskConfirm(QStringLiteral("%1\r\n\r\nСохранить шаблон с ошибкой?").arg(error.message()));
    }
}

// The dialog opens in the report folder even when the current file lies elsewhere. When saving, it
// proposes the current file's name and adds .xml. Only the first chosen file is used.
std::optional<QString> TReportDesignDlg::chooseFile(bool forSaving)
{
    FileDialogRequest request;
    request.mode = forSaving ? FileDialogRequest::Mode::Save : FileDialogRequest::Mode::OpenFile;
    request.objectName = forSaving ? QStringLiteral("SaveReportTemplateDlg") : QStringLiteral("OpenReportTemplateDlg");
    request.title = forSaving ? QStringLiteral("Сохранить шаблон отчета") : QStringLiteral("Открыть шаблон отчета");
    request.filters = FileDialogFilters(QStringLiteral("Шаблон отчета (*.xml)|*.xml|Все файлы (*.*)|*.*"));
    request.folder = ReportDir();
    if (forSaving) {
        request.fileName = m_fileName.isEmpty() ? QString() : QFileInfo(m_fileName).fileName();
        request.defaultSuffix = QStringLiteral("xml");
    }
    const auto chosen = RunFileDialog(this, request);
    if (!chosen || chosen->files.isEmpty())
        return std::nullopt;
    return chosen->files.first();
}

bool TReportDesignDlg::save()
{
    // A template without a file goes through the dialog. Both ways check the text with
    // mayWriteText before anything is written.
    if (m_fileName.isEmpty())
        return saveAs();
    if (!mayWriteText())
        return false;
    saveToFile(m_fileName);
    return true;
}

bool TReportDesignDlg::saveAs()
{
    if (!mayWriteText())
        return false;
    const std::optional<QString> path = chooseFile(true);
    if (path)
        saveToFile(*path);
    // False when the user cancelled the dialog, which keeps an unsaved template modified.
    return path.has_value();
}

void TReportDesignDlg::open()
{
    // A cancelled question stops the open. Once the user has answered No, cancelling the file
    // dialog still leaves the unsaved text in the editor.
    if (!askSaveChanges())
        return;
    if (const std::optional<QString> path = chooseFile(false))
        loadFromFile(*path);
}

bool TReportDesignDlg::askSaveChanges()
{
    if (!isModified())
        return true;
    switch (DialogMessageSink::askYesNoCancel(QStringLiteral("Сохранить изменения?"))) {
    case DialogMessageSink::Answer::No: return true;
    // Yes counts only when the save succeeds, so a declined faulty template or a cancelled dialog
    // keeps the window open or stops the open.
    case DialogMessageSink::Answer::Yes: return save();
    default: return false;
    }
}

void TReportDesignDlg::closeEvent(QCloseEvent *event)
{
    bool closes = false;
    // When askSaveChanges throws (a save that failed), closes stays false and the window stays
    // open.
    Guarded([&] { closes = askSaveChanges(); });
    if (closes) {
        // Stopping the timer keeps a pending preview from running on a window that is being
        // deleted.
        m_previewTimer.stop();
        event->accept();
    } else {
        event->ignore();
    }
}

void TReportDesignDlg::ensurePreviewData()
{
    // The order and the data module are built once and reused for every later preview.
    if (!m_order) {
        // a catalog without the demo systems still previews, on an order without positions
        try {
            m_order = BuildDemoOrder(*CatalogSnapshot::current());
            m_ui->PreviewSourceLabel->setText(QStringLiteral("Демонстрационный заказ"));
        } catch (const Error &error) {
            m_order = std::make_unique<TzxfOrder>();
            m_ui->PreviewSourceLabel->setText(QStringLiteral("Пустой заказ"));
            // The tooltip keeps the reason the demo order could not be built.
            m_ui->PreviewSourceLabel->setToolTip(error.message());
        }
    }
    if (!m_data)
        m_data = std::make_unique<TDM_Report>();
}

void TReportDesignDlg::refreshPreview()
{
    // A direct call cancels any pending timed preview.
    m_previewTimer.stop();
    // The view lets go of the old pages before a new template replaces the one they were drawn
    // from.
    clearPages();
    try {
        ensurePreviewData();
        // When reading throws, m_template keeps the previous template and m_document stays empty
        // after clearPages.
        m_template = std::make_unique<ReportTemplate>(
            ReportTemplateReader::readText(m_ui->TemplateEdit->toPlainText(), displayName(), templateFolder()));
        m_data->PrepareReportData(*m_order);
        // When the engine returns nothing, the document stays empty and no error is shown.
        std::optional<ReportDocument> document = ReportEngine(*m_template, m_data.get()).run();
        if (document)
            m_document = std::move(*document);
        showError({}, 0);
    } catch (const ReportTemplateError &error) {
        showError(error.message(), error.line());
    } catch (const Error &error) {
        showError(error.message(), 0);
    }
    // For example, on the fifth page (m_page 4) with text that now lays out three pages, m_page
    // becomes 2; with no pages it becomes 0.
    m_page = std::clamp(m_page, 0, std::max(0, pageCount() - 1));
    updatePageControls();
    updateView();
}

void TReportDesignDlg::clearPages()
{
    // The view is detached first, so it never points into pages that are being destroyed.
    m_view->setPage(nullptr, m_view->zoom());
    m_document = ReportDocument();
}

void TReportDesignDlg::showError(const QString &message, int line)
{
    m_errorText = message;
    // An empty message means no error: the line is forced to 0 and the label goes back to the
    // window's text colour.
    m_errorLine = message.isEmpty() ? 0 : line;
    m_ui->TemplateEdit->markErrorLine(m_errorLine);
    QPalette palette = m_ui->ErrorLabel->palette();
    palette.setColor(QPalette::WindowText, message.isEmpty() ? this->palette().color(QPalette::WindowText) : Qt::red);
    m_ui->ErrorLabel->setPalette(palette);
    m_ui->ErrorLabel->setText(message.isEmpty() ? QStringLiteral("Ошибок нет") : message);
    // The click hint appears only when the error has a line to go to.
    m_ui->ErrorLabel->setToolTip(m_errorLine ? QStringLiteral("Щелкните, чтобы перейти к строке %1").arg(m_errorLine)
                                             : QString());
}


// Called by eventFilter when the error label is clicked.
void TReportDesignDlg::goToError()
{
    if (m_errorLine)
        m_ui->TemplateEdit->goToLine(m_errorLine);
}

void TReportDesignDlg::setCurrentPage(int page)
{
    m_page = std::clamp(page, 0, std::max(0, pageCount() - 1));
    updatePageControls();
    updateView();
    // Each page change starts at the top of the page.
    m_ui->PageArea->verticalScrollBar()->setValue(0);
}

void TReportDesignDlg::updatePageControls()
{
    const int count = pageCount();
    // Without the blocker, setValue would emit valueChanged back into setCurrentPage.
    const QSignalBlocker block(m_ui->PageSpin);
    // The maximum is at least 1, so a document without pages shows 1 of 0, and all four buttons
    // are disabled because 0 < -1 is false.
    m_ui->PageSpin->setMaximum(std::max(1, count));
    m_ui->PageSpin->setValue(m_page + 1);
    m_ui->PageSpin->setEnabled(count > 1);
    m_ui->PageCountLabel->setText(QStringLiteral("из %1").arg(count));
    m_ui->FirstPageBut->setEnabled(m_page > 0);
    m_ui->PriorPageBut->setEnabled(m_page > 0);
    m_ui->NextPageBut->setEnabled(m_page < count - 1);
    m_ui->LastPageBut->setEnabled(m_page < count - 1);
}

double TReportDesignDlg::fitWidthZoom() const
{
    if (m_document.pages.empty())
        return 1;
    const double dotsPerMm = m_view->logicalDpiX() / 25.4;
    // The room left for the page is the viewport width minus the desk margin on each side and a
    // vertical scroll bar's width, reserved whether or not the bar is shown.
    const int width = m_ui->PageArea->maximumViewportSize().width() - 2 * ReportPageView::Desk
                      - m_ui->PageArea->verticalScrollBar()->sizeHint().width();
    // For example, at 96 dpi a 210 mm wide page is about 794 pixels at zoom 1; with 600 pixels
    // free the zoom is about 0.76. It never goes below 0.1.
    return std::max(0.1, width / (m_document.pages[m_page].size.width() * dotsPerMm));
}

void TReportDesignDlg::updateView()
{
    // On an empty desk the view shrinks to nothing, so no scroll bars appear.
    if (m_document.pages.empty())
        m_view->setFixedSize(0, 0); // no scroll bars around an empty desk
    m_view->setPage(m_document.pages.empty() ? nullptr : &m_document.pages[m_page], fitWidthZoom());
}

bool TReportDesignDlg::eventFilter(QObject *watched, QEvent *event)
{
    // The zoom is worked out again on every resize of the page area, so the page keeps fitting the
    // width.
    if (watched == m_ui->PageArea && event->type() == QEvent::Resize)
        updateView();
    if (watched == m_ui->FileLabel && event->type() == QEvent::Resize)
        showFilePath();
    if (watched == m_ui->ErrorLabel && event->type() == QEvent::MouseButtonRelease)
        goToError();
    // No event is consumed; each one still goes on to the watched widget.
    return QWidget::eventFilter(watched, event);
}

} // namespace zxf
