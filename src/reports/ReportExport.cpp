/*
 * Turns a laid-out report document into plain text, semicolon CSV or standalone HTML and saves it
 * as UTF-8. Text and CSV keep only the non-empty text items, ordered into rows by their top edge
 * and then by their left edge. Text export places them on a character grid of 2 mm columns and 4.5
 * mm rows, and ends each page with a form feed between pages. HTML places each item absolutely in
 * millimetres, draws lines and rectangles as one SVG layer per page, and embeds other non-text
 * items as PNG images painted by ReportRenderer. SaveReportExport picks the converter from the
 * format and throws Error when writing fails.
 */
#include "reports/ReportExport.h"

#include "core/Error.h"
#include "reports/ReportRenderer.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QSaveFile>

#include <algorithm>
#include <cmath>

namespace zxf {

namespace {

constexpr double CharWidthMm = 2.0;
constexpr double LineHeightMm = 4.5;

std::vector<const ReportItem *> textItems(const ReportBandRow &band)
{
    std::vector<const ReportItem *> items;
    for (const ReportItem &item : band.items)
        if (item.kind == ReportItem::Kind::Text && !item.text.isEmpty())
            items.push_back(&item);
    // Items whose tops round to the same 4.5 mm row share a row and are ordered by their left
    // edge. Tops of 10 mm and 11 mm both give row 2. The stable sort keeps band order for exact
    // ties.
    std::stable_sort(items.begin(), items.end(), [](const ReportItem *a, const ReportItem *b) {
        const int rowA = int(std::lround(a->rect.top() / LineHeightMm));
        const int rowB = int(std::lround(b->rect.top() / LineHeightMm));
        return rowA != rowB ? rowA < rowB : a->rect.left() < b->rect.left();
    });
    return items;
}

// Writes text into line at column, after what the line already holds.
void putText(QString &line, int column, const QString &text)
{
    // When the line already reaches past column, the text is appended after one space. Text that
    // would overlap is never overwritten this way.
    if (line.size() > column && !line.isEmpty())
        column = int(line.size()) + 1;
    if (line.size() < column)
        line += QString(column - line.size(), u' ');
    line += text;
}

QStringList bandLines(const ReportBandRow &band)
{
    QStringList lines;
    for (const ReportItem *item : textItems(band)) {
        // Rows and columns count from the band's own top-left. Each band's lines are appended
        // after the previous band's, so gaps between bands on the page are not reproduced.
        const int firstRow = int(std::lround((item->rect.top() - band.rect.top()) / LineHeightMm));
        const int left = int(std::lround((item->rect.left() - band.rect.left()) / CharWidthMm));
        const int width = std::max(1, int(std::lround(item->rect.width() / CharWidthMm)));
        const QStringList textLines = item->text.split(u'\n');
        for (int i = 0; i < textLines.size(); ++i) {
            const QString text = textLines.at(i).trimmed();
            int column = left;
            // A 20 mm wide item is 10 columns, so "abc" aligned right at column 5 starts at column
            // 12. A text longer than the width starts at left.
            if (item->alignment & Qt::AlignRight)
                column = left + std::max(0, width - int(text.size()));
            else if (item->alignment & Qt::AlignHCenter)
                column = left + std::max(0, (width - int(text.size())) / 2);
            // Adds empty rows so that a multi-line text, which takes consecutive rows, always has
            // a line to write into.
            while (lines.size() <= firstRow + i)
                lines.append(QString());
            putText(lines[firstRow + i], column, text);
        }
    }
    return lines;
}

QString csvField(const QString &text)
{
    // Quotes only fields that contain the separator, a quote or a line break, and doubles inner
    // quotes: a"b becomes "a""b".
    if (!text.contains(u';') && !text.contains(u'"') && !text.contains(u'\n') && !text.contains(u'\r'))
        return text;
    return u'"' + QString(text).replace(QStringLiteral("\""), QStringLiteral("\"\"")) + u'"';
}

QString mm(double value) { return QString::number(value, 'f', 2) + QStringLiteral("mm"); }

// Writes #rrggbb, so any alpha in the colour is dropped.
QString cssColor(const QColor &color) { return color.name(QColor::HexRgb); }

QString pngDataUri(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(bytes.toBase64());
}

// A sketch or picture item as an image of its size at 150 dots per inch.
QImage itemImage(const ReportItem &item)
{
    // About 5.906 dots per millimetre, so a 25.4 mm wide item gives a 150 pixel image. Each side
    // is at least 1 pixel.
    constexpr double DotsPerMm = 150 / 25.4;
    const QSize size(std::max(1, int(std::lround(item.rect.width() * DotsPerMm))),
                     std::max(1, int(std::lround(item.rect.height() * DotsPerMm))));
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.setDotsPerMeterX(int(std::lround(DotsPerMm * 1000)));
    image.setDotsPerMeterY(int(std::lround(DotsPerMm * 1000)));
    image.fill(Qt::transparent);
    ReportPage page;
    ReportBandRow band;
    ReportItem moved = item;
    // The frame is cleared because htmlItem draws it as CSS borders on the image. The item is
    // moved to the origin so it paints at the image's top-left.
    moved.frame = ReportFrame();
    moved.rect.moveTopLeft(QPointF(0, 0));
    band.items.push_back(moved);
    page.bands.push_back(band);
    QPainter painter(&image);
    ReportRenderer::paintPage(painter, page, DotsPerMm);
    painter.end();
    return image;
}

QString borderCss(const ReportFrame &frame)
{
    if (!frame.any())
        return {};
    const QString border = QStringLiteral("%1pt solid %2").arg(frame.width).arg(cssColor(frame.color));
    QString css;
    if (frame.left)
        css += QStringLiteral("border-left:%1;").arg(border);
    if (frame.top)
        css += QStringLiteral("border-top:%1;").arg(border);
    if (frame.right)
        css += QStringLiteral("border-right:%1;").arg(border);
    if (frame.bottom)
        css += QStringLiteral("border-bottom:%1;").arg(border);
    return css;
}

QString htmlItem(const ReportItem &item)
{
    using Kind = ReportItem::Kind;
    QString style = QStringLiteral("left:%1;top:%2;width:%3;height:%4;")
                        .arg(mm(item.rect.left()), mm(item.rect.top()), mm(item.rect.width()), mm(item.rect.height()));
    // Lines and rectangles produce no element here, because htmlVectors draws them.
    if (item.kind == Kind::Line || item.kind == Kind::Rectangle)
        return {};
    style += borderCss(item.frame);
    if (item.fill.isValid())
        style += QStringLiteral("background:%1;").arg(cssColor(item.fill));
    if (item.kind != Kind::Text)
        return QStringLiteral("<img class=\"o\" style=\"%1\" src=\"%2\" alt=\"%3\">\n")
            .arg(style, pngDataUri(itemImage(item)), item.objectName.toHtmlEscaped());
    style += QStringLiteral("font-family:'%1';font-size:%2pt;color:%3;padding:%4;")
                 .arg(item.font.family(), QString::number(item.font.pointSizeF()), cssColor(item.color), mm(item.padding));
    if (item.font.bold())
        style += QStringLiteral("font-weight:bold;");
    if (item.font.italic())
        style += QStringLiteral("font-style:italic;");
    if (item.font.underline())
        style += QStringLiteral("text-decoration:underline;");
    if (item.alignment & Qt::AlignRight)
        style += QStringLiteral("text-align:right;");
    else if (item.alignment & Qt::AlignHCenter)
        style += QStringLiteral("text-align:center;");
    else if (item.alignment & Qt::AlignJustify)
        style += QStringLiteral("text-align:justify;");
    // Overrides the pre-wrap of the shared class, so text that does not wrap keeps its lines
    // unbroken.
    if (!item.wordWrap)
        style += QStringLiteral("white-space:pre;");
    return QStringLiteral("<div class=\"o\" style=\"%1\">%2</div>\n").arg(style, item.text.toHtmlEscaped());
}

QString htmlVectors(const ReportPage &page)
{
    QString svg;
    for (const ReportBandRow &band : page.bands)
        for (const ReportItem &item : band.items) {
            // Converts the line width from points to millimetres, the unit of the page-sized
            // viewBox; 1 pt becomes about 0.353 mm.
            const double width = item.lineWidth * 25.4 / 72;
            if (item.kind == ReportItem::Kind::Line)
                svg += QStringLiteral("<line x1=\"%1\" y1=\"%2\" x2=\"%3\" y2=\"%4\" stroke=\"%5\" stroke-width=\"%6\"/>")
                           .arg(item.line.x1())
                           .arg(item.line.y1())
                           .arg(item.line.x2())
                           .arg(item.line.y2())
                           .arg(cssColor(item.lineColor))
                           .arg(width);
            else if (item.kind == ReportItem::Kind::Rectangle)
                svg += QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" stroke=\"%5\" "
                                      "stroke-width=\"%6\" fill=\"%7\"/>")
                           .arg(item.rect.x())
                           .arg(item.rect.y())
                           .arg(item.rect.width())
                           .arg(item.rect.height())
                           .arg(cssColor(item.lineColor))
                           .arg(width)
                           .arg(item.fill.isValid() ? cssColor(item.fill) : QStringLiteral("none"));
        }
    // A page without lines or rectangles gets no SVG element.
    if (svg.isEmpty())
        return {};
    return QStringLiteral("<svg class=\"v\" viewBox=\"0 0 %1 %2\">%3</svg>\n")
        .arg(page.size.width())
        .arg(page.size.height())
        .arg(svg);
}

} // namespace

QString ReportToText(const ReportDocument &document)
{
    QStringList pages;
    for (const ReportPage &page : document.pages) {
        QStringList lines;
        for (const ReportBandRow &band : page.bands)
            for (const QString &line : bandLines(band))
                lines.append(line);
        // Every page ends with a newline, and pages are separated by form feeds.
        pages.append(lines.join(u'\n') + u'\n');
    }
    return pages.join(u'\f');
}

QString ReportToCsv(const ReportDocument &document)
{
    QString csv;
    for (const ReportPage &page : document.pages)
        for (const ReportBandRow &band : page.bands) {
            // Page headers and footers are skipped, so only content bands become CSV rows; a band
            // without text gives no row.
            if (band.type == ReportBandType::PageHeader || band.type == ReportBandType::PageFooter)
                continue;
            QStringList fields;
            for (const ReportItem *item : textItems(band))
                fields.append(csvField(item->text));
            if (!fields.isEmpty())
                csv += fields.join(u';') + QStringLiteral("\r\n");
        }
    return csv;
}

QString ReportToHtml(const ReportDocument &document)
{
    QString html = QStringLiteral(
                       "<!DOCTYPE html>\n<html lang=\"ru\">\n<head>\n<meta charset=\"utf-8\">\n<title>%1</title>\n"
                       "<style>\nbody{background:#808080;margin:0;padding:8mm 0}\n"
                       ".p{position:relative;background:#fff;margin:0 auto 8mm auto;overflow:hidden}\n"
                       ".o{position:absolute;box-sizing:border-box;overflow:hidden;white-space:pre-wrap}\n"
                       ".v{position:absolute;left:0;top:0;width:100%;height:100%}\n"
                       "@media print{body{background:none;padding:0}.p{margin:0;page-break-after:always}}\n"
                       "</style>\n</head>\n<body>\n")
                       .arg(document.title.toHtmlEscaped());
    for (const ReportPage &page : document.pages) {
        html += QStringLiteral("<div class=\"p\" style=\"width:%1;height:%2\">\n")
                    .arg(mm(page.size.width()), mm(page.size.height()));
        // The SVG is emitted before the items, so the absolutely placed items paint above it.
        html += htmlVectors(page);
        for (const ReportBandRow &band : page.bands)
            for (const ReportItem &item : band.items)
                html += htmlItem(item);
        html += QStringLiteral("</div>\n");
    }
    return html + QStringLiteral("</body>\n</html>\n");
}

bool ReportExportFormatFor(const QString &fileName, ReportExportFormat &format)
{
    // The suffix is matched case-insensitively. On an unknown suffix, format is left as it was and
    // false is returned.
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix == u"txt")
        format = ReportExportFormat::Text;
    else if (suffix == u"csv")
        format = ReportExportFormat::Csv;
    else if (suffix == u"htm" || suffix == u"html")
        format = ReportExportFormat::Html;
    else
        return false;
    return true;
}

void SaveReportExport(const ReportDocument &document, const QString &path, ReportExportFormat format)
{
    QString text;
    switch (format) {
    case ReportExportFormat::Text: text = ReportToText(document); break;
    case ReportExportFormat::Csv: text = ReportToCsv(document); break;
    case ReportExportFormat::Html: text = ReportToHtml(document); break;
    }
    QSaveFile file(path);
    const QByteArray bytes = text.toUtf8();
    // QSaveFile replaces the target only on a successful commit, so a failed write leaves any
    // existing file as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw Error(QStringLiteral("Не удается записать файл %1\r\n(%2)")
                        .arg(QDir::toNativeSeparators(path), file.errorString()));
}

} // namespace zxf
