/*
 * Paints the catalog onto a QPrinter without holding its rows: a forward-only query under the
 * table's filter and order feeds one text line per article, while the currency and price-group
 * names are read into hashes beforehand. PageLayout measures the column edges once per print, and
 * drawHeader repeats the titles at the top of each page. The preview borrows the program's
 * printer, switches it to A4 landscape, regenerates the pages whenever the preview asks, and puts
 * the printer's own page back afterwards; saving as PDF prints the same way to a file.
 * PrintProgress shows a cancellable counter during either.
 */
#include "ui/catalog/CatalogReport.h"

#include "catalog/CatalogTable.h"
#include "core/DisplayFormat.h"
#include "core/Error.h"
#include "ui/common/FileDialogs.h"
#include "ui/common/Guarded.h"
#include "ui/common/Icons.h"
#include "ui/common/ProgramPrinter.h"
#include "ui/common/WaitCursor.h"

#include <QAction>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QSqlError>
#include <QSqlQuery>
#include <QToolBar>
#include <array>
#include <numeric>

namespace zxf {

namespace {

// The column indexes below follow the order of fieldList and titles; these lists and kWidths each
// hold nine entries and must stay in step.
constexpr int kColumnCount = 9;
constexpr int kPriceColumn = 4;
constexpr int kCurrencyColumn = 5;
constexpr int kPriceGroupColumn = 6;
// Rows between progress calls.
constexpr int kProgressStep = 500;

// Widths in characters of the columns beside the name, which takes the rest of the line.
constexpr std::array<int, kColumnCount> kWidths = {13, 10, 10, 10, 8, 4, 14, 0, 5};
constexpr int kNameColumn = 7;

// The quoted SELECT list; query values are read by position, so this order defines kPriceColumn
// and the other column constants.
QString fieldList()
{
    QStringList names;
    for (const char *name : {"Article", "ProdArticle", "ProdArticle2", "ProdArticle3", "Price", "Currency", "PriceGrp",
                             "Name", "Unit"})
        names << QuoteName(QLatin1String(name));
    return names.join(QLatin1String(", "));
}

// The page's geometry: column edges and line height in device pixels.
class PageLayout
{
public:
    // Each column is as wide as its characters or its bold title on at most two lines,
    // whichever is wider.
    PageLayout(QPainter &painter, const QFont &normal, const QFont &bold, const QRect &area) : m_area(area)
    {
        painter.setFont(bold);
        const QFontMetrics titleMetrics = painter.fontMetrics();
        painter.setFont(normal);
        const QFontMetrics metrics = painter.fontMetrics();
        // Line height is the font height plus a quarter by integer division, e.g. 40 pixels become
        // 50 and 38 become 47.
        m_lineHeight = metrics.height() + metrics.height() / 4;
        // Padding is half a space plus one pixel, so it is at least 1.
        m_padding = metrics.horizontalAdvance(QLatin1Char(' ')) / 2 + 1;
        const int charWidth = metrics.horizontalAdvance(QLatin1Char('X')); // codes are mostly capitals and digits
        std::array<int, kColumnCount> widths{};
        for (int i = 0; i < kColumnCount; ++i)
            widths[i] = std::max(kWidths[i] * charWidth, twoLineWidth(titleMetrics, CatalogReport::titles().at(i)))
                + 3 * m_padding;
        // The name column takes whatever the page leaves after the others, but never less than its
        // title needs, its character width being 0.
        const int others = std::accumulate(widths.begin(), widths.end(), 0) - widths[kNameColumn];
        widths[kNameColumn] = std::max(area.width() - others, widths[kNameColumn]);
        // Ten edges bound the nine columns, starting at the area's left, with edge i+1 being edge
        // i plus column i's width.
        m_edges[0] = area.left();
        for (int i = 0; i < kColumnCount; ++i)
            m_edges[i + 1] = m_edges[i] + widths[i];
    }

    // The narrowest width that holds the text on at most two lines broken at a blank.
    static int twoLineWidth(const QFontMetrics &metrics, const QString &text)
    {
        int narrowest = metrics.horizontalAdvance(text);
        // Tries each blank as the break: for "Ценовая группа" the result is the wider of "Ценовая"
        // and "группа" when that is narrower than the whole; a title without a blank keeps its
        // full width.
        for (qsizetype blank = text.indexOf(QLatin1Char(' ')); blank >= 0; blank = text.indexOf(QLatin1Char(' '), blank + 1))
            narrowest = std::min(narrowest, std::max(metrics.horizontalAdvance(text.left(blank)),
                                                     metrics.horizontalAdvance(text.mid(blank + 1))));
        return narrowest;
    }

    int lineHeight() const { return m_lineHeight; }
    const QRect &area() const { return m_area; }
    QRect cell(int column, int top) const
    {
        // The cell is the column less the padding on both sides and one line high; the header
        // enlarges the height for titles.
        return QRect(m_edges[column] + m_padding, top, m_edges[column + 1] - m_edges[column] - 2 * m_padding,
                     m_lineHeight);
    }

private:
    QRect m_area;
    std::array<int, kColumnCount + 1> m_edges{};
    int m_lineHeight = 0;
    int m_padding = 0;
};

int drawHeader(QPainter &painter, const PageLayout &layout, const QFont &bold, const QFont &normal)
{
    painter.setFont(bold);
    const int top = layout.area().top();
    const QStringList &titles = CatalogReport::titles();
    for (int c = 0; c < kColumnCount; ++c) {
        QRect cell = layout.cell(c, top);
        // Titles get two lines so that the word-wrapped ones fit.
        cell.setHeight(2 * layout.lineHeight());
        painter.drawText(cell, Qt::AlignCenter | Qt::TextWordWrap, titles.at(c));
    }
    const int bottom = top + 2 * layout.lineHeight();
    painter.drawLine(layout.area().left(), bottom, layout.area().right(), bottom);
    painter.setFont(normal);
    // Leaves the normal font set for the rows and returns the first row's top, a quarter line
    // below the rule.
    return bottom + layout.lineHeight() / 4;
}

} // namespace

QHash<QString, QString> ReadCatalogLookup(const QSqlDatabase &db, const QString &table, const QString &key,
                                          const QString &shown)
{
    // A failed query, for example on a missing table, returns an empty hash, so every name it
    // would supply prints blank.
    QHash<QString, QString> values;
    // Without a table definition there is no ORDER BY, and the first duplicate key the database
    // returns wins.
    const TableDef *def = FindTable(table);
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (q.exec(QStringLiteral("SELECT %1, %2 FROM %3%4")
                   .arg(QuoteName(key), QuoteName(shown), QuoteName(table), def ? def->orderByClause() : QString())))
        while (q.next())
            if (const QString k = q.value(0).toString(); !values.contains(k))
                values.insert(k, q.value(1).toString());
    return values;
}

CatalogReport::CatalogReport(const CatalogTable &table) : m_table(table) {}

const QStringList &CatalogReport::titles()
{
    static const QStringList titles = {
        QStringLiteral("Артикул"),     QStringLiteral("Артикул производителя #1"), QStringLiteral("Артикул производителя #2"),
        QStringLiteral("Артикул производителя #3"), QStringLiteral("Цена"), QStringLiteral("Цена"),
        QStringLiteral("Ценовая группа"), QStringLiteral("Наименование"), QStringLiteral("Ед.изм."),
    };
    return titles;
}

QString CatalogReport::whereClause() const
{
    const QString filter = m_table.effectiveFilter();
    // An empty filter gives no WHERE at all; otherwise the filter text is appended as it is, so
    // rowCount and print see the same rows as the table.
    return filter.isEmpty() ? QString() : QStringLiteral(" WHERE ") + filter;
}

int CatalogReport::rowCount() const
{
    QSqlQuery q(m_table.database());
    // Counts under the same WHERE as print; a failed query or an empty result raises Error with
    // the driver's message.
    if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM %1%2").arg(QuoteName(m_table.tableDef().name), whereClause())) || !q.next())
        throw Error(q.lastError().text());
    return q.value(0).toInt();
}

int CatalogReport::print(QPrinter &printer, const Progress &progress) const
{
    const QSqlDatabase db = m_table.database();
    // Both lookups are read in full before the main query, so each row needs only two hash
    // lookups.
    const QHash<QString, QString> currencies = ReadCatalogLookup(db, QStringLiteral("Currency"), QStringLiteral("ID"), QStringLiteral("Name"));
    const QHash<QString, QString> groups = ReadCatalogLookup(db, QStringLiteral("PriceGrp"), QStringLiteral("GroupID"), QStringLiteral("Name"));
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT %1 FROM %2%3%4")
                    .arg(fieldList(), QuoteName(m_table.tableDef().name), whereClause(), m_table.tableDef().orderByClause())))
        throw Error(q.lastError().text());

    QPainter painter;
    // The message names the output file when printing to one, as for PDF, and the printer
    // otherwise.
    if (!painter.begin(&printer))
        throw Error(QStringLiteral("Не удалось начать печать на \"%1\"").arg(printer.outputFileName().isEmpty() ? printer.printerName() : printer.outputFileName()));
    QFont normal(QStringLiteral("Arial"));
    normal.setStyleHint(QFont::SansSerif);
    normal.setPointSizeF(7.5);
    QFont bold = normal;
    bold.setBold(true);
    painter.setFont(normal);
    // The painter's origin is the top-left of the paintable rectangle, so only its size is taken;
    // the margins already lie outside it.
    const QRect page(QPoint(0, 0), printer.pageLayout().paintRectPixels(printer.resolution()).size());
    const PageLayout layout(painter, normal, bold, page);

    // The header is drawn before the first row, so an empty catalog still yields one page with
    // titles.
    int pages = 1;
    int rows = 0;
    int top = drawHeader(painter, layout, bold, normal);
    // These are the metrics of the normal font, which drawHeader leaves set.
    const QFontMetrics metrics = painter.fontMetrics();
    std::array<QString, kColumnCount> texts;
    while (q.next()) {
        // A new page starts when the next line would cross the bottom; drawing the header again
        // gives the top for the rows.
        if (top + layout.lineHeight() > layout.area().bottom()) {
            printer.newPage();
            ++pages;
            top = drawHeader(painter, layout, bold, normal);
        }
        for (int c = 0; c < kColumnCount; ++c)
            texts[c] = q.value(c).toString();
        // Price is rewritten with two decimals from its numeric value.
        texts[kPriceColumn] = FormatNumber(q.value(kPriceColumn).toDouble(), 2);
        // Currency and price-group keys become their names; a key missing from the hash gives an
        // empty text, which the drawing loop skips.
        texts[kCurrencyColumn] = currencies.value(texts[kCurrencyColumn]);
        texts[kPriceGroupColumn] = groups.value(texts[kPriceGroupColumn]);
        // The baseline centres the glyphs in the line: with line height 50, ascent 32 and descent
        // 8 it lies at top + 37.
        const int baseline = top + (layout.lineHeight() + metrics.ascent() - metrics.descent()) / 2;
        for (int c = 0; c < kColumnCount; ++c) {
            if (texts[c].isEmpty())
                continue;
            // Drawn at a point: far quicker than laying the text out in a rectangle.
            const QRect cell = layout.cell(c, top);
            int width = metrics.horizontalAdvance(texts[c]);
            if (width > cell.width()) {
                // Text wider than its cell is cut with an ellipsis to the cell's width, then
                // measured again for right alignment.
                texts[c] = metrics.elidedText(texts[c], Qt::ElideRight, cell.width());
                width = metrics.horizontalAdvance(texts[c]);
            }
            // Price is right-aligned within its cell; every other column is left-aligned.
            painter.drawText(QPoint(c == kPriceColumn ? cell.right() - width : cell.left(), baseline), texts[c]);
        }
        top += layout.lineHeight();
        // The callback runs only every kProgressStep rows and only when one is given; false ends
        // the loop, and end() still finishes the pages painted so far.
        if (++rows % kProgressStep == 0 && progress && !progress(rows))
            break;
    }
    painter.end();
    return pages;
}

void SetCatalogPage(QPrinter &printer)
{
    // 10 mm margins on each side.
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(10, 10, 10, 10),
                                      QPageLayout::Millimeter));
}

int SaveCatalogReportPdf(const CatalogTable &table, const QString &fileName, const CatalogReport::Progress &progress)
{
    QPrinter pdf(QPrinter::HighResolution);
    pdf.setOutputFormat(QPrinter::PdfFormat);
    pdf.setOutputFileName(fileName);
    pdf.setDocName(QStringLiteral("Справочник комплектующих"));
    pdf.setCreator(QStringLiteral("Zorvex ФУРНИТУРА"));
    SetCatalogPage(pdf);
    // The page count comes from print; a file that cannot be opened makes painter.begin fail and
    // raises Error there.
    return CatalogReport(table).print(pdf, progress);
}

namespace {

// A progress window for a print of the whole table that can be cancelled.
class PrintProgress
{
public:
    PrintProgress(const CatalogTable &table, QWidget *parent)
        : m_dialog(QStringLiteral("Подготовка отчета..."), QStringLiteral("Отмена"), 0, CatalogReport(table).rowCount(), parent)
    {
        m_dialog.setWindowTitle(QStringLiteral("Справочник комплектующих"));
        m_dialog.setWindowModality(Qt::WindowModal);
        // The window appears only when the print lasts longer than half a second.
        m_dialog.setMinimumDuration(500);
    }
    CatalogReport::Progress callback()
    {
        // The lambda keeps this, so the PrintProgress must outlive the print that calls it; both
        // callers keep it on the stack around the print.
        return [this](int rows) {
            // The value is clamped because rows added since the count could pass the maximum; for
            // a window-modal dialog setValue also processes events, which is how a click on Cancel
            // is noticed.
            m_dialog.setValue(std::min(rows, m_dialog.maximum()));
            return !m_dialog.wasCanceled();
        };
    }

private:
    QProgressDialog m_dialog;
};

void savePdf(const CatalogTable &table, QWidget *parent)
{
    FileDialogRequest request;
    request.mode = FileDialogRequest::Mode::Save;
    request.objectName = QStringLiteral("SaveCatalogPdfDlg");
    request.title = QStringLiteral("Сохранить в PDF");
    request.filters = FileDialogFilters(QStringLiteral("Документ PDF (*.pdf)|*.pdf"));
    request.fileName = QStringLiteral("Catalog.pdf");
    request.defaultSuffix = QStringLiteral("pdf");
    const auto chosen = RunFileDialog(parent, request);
    // A cancelled file dialog writes nothing.
    if (!chosen || chosen->files.isEmpty())
        return;
    HourglassCursor wait;
    PrintProgress progress(table, parent);
    // Errors pass to the caller's Guarded; the page count is not used.
    SaveCatalogReportPdf(table, chosen->files.first(), progress.callback());
}

} // namespace

void PreviewCatalogReport(const CatalogTable &table, QWidget *parent)
{
    QPrinter &printer = ProgramPrinter();
    // The program printer's own page is kept and restored after the preview, so the A4 landscape
    // set-up does not stay for other prints.
    const QPageLayout programPage = printer.pageLayout();
    SetCatalogPage(printer);
    QPrintPreviewDialog preview(&printer, parent);
    preview.setObjectName(QStringLiteral("CatalogPreview"));
    preview.setWindowTitle(QStringLiteral("Справочник комплектующих"));
    // The preview may request painting more than once, for instance after a page set-up change;
    // every request re-reads the table, and Guarded keeps exceptions from leaving the signal.
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview, [&](QPrinter *target) {
        Guarded([&] {
            HourglassCursor wait;
            PrintProgress progress(table, &preview);
            CatalogReport(table).print(*target, progress.callback());
        });
    });
    // The save action is added only when the preview's tool bar is found.
    if (auto *toolBar = preview.findChild<QToolBar *>()) {
        toolBar->addSeparator();
        QAction *save = toolBar->addAction(ThemeIcon(QStringLiteral("document-save-as"), QStyle::SP_DialogSaveButton),
                                           QStringLiteral("Сохранить в PDF..."));
        save->setObjectName(QStringLiteral("SavePdfAction"));
        // Capturing by reference holds because exec below blocks until the preview closes.
        QObject::connect(save, &QAction::triggered, &preview, [&] { Guarded([&] { savePdf(table, &preview); }); });
    }
    preview.exec();
    printer.setPageLayout(programPage);
}

} // namespace zxf
