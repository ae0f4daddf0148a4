/*
 * Paints laid-out report pages with QPainter in an internal unit of UnitsPerMm per millimetre:
 * millimetre geometry is multiplied by U, and paintPage scales the painter from units to device
 * dots. render walks a page range on a paged device and sets each page's size and orientation
 * before painting it. SaveReportPdf drives render on a 600-dpi QPdfWriter writing into a QSaveFile
 * that is committed only after success. layoutFont and textHeight give the layout the same
 * pixel-sized fonts that painting uses, so measured heights match what is drawn.
 */
#include "reports/ReportRenderer.h"

#include "core/Error.h"

#include <QFileInfo>
#include <QDir>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include <cmath>

namespace zxf {

namespace {

// One point is 25.4/72, about 0.353 mm.
constexpr double MmPerPoint = 25.4 / 72.0;
// Size of the dimension labels of a printed sketch.
constexpr double kSketchLabelPoints = 6.5;
constexpr double U = ReportRenderer::UnitsPerMm;

QRectF units(const QRectF &mm) { return QRectF(mm.x() * U, mm.y() * U, mm.width() * U, mm.height() * U); }

QPen pen(double points, const QColor &color)
{
    // A width in points is converted to millimetres and then to units. Flat caps keep lines from
    // extending past their end points.
    QPen p(color, points * MmPerPoint * U);
    p.setCapStyle(Qt::FlatCap);
    p.setJoinStyle(Qt::MiterJoin);
    return p;
}

int textFlags(Qt::Alignment alignment, bool wordWrap)
{
    return int(alignment) | (wordWrap ? Qt::TextWordWrap : 0);
}

void paintFrame(QPainter &painter, const ReportItem &item)
{
    const QRectF r = units(item.rect);
    // The fill comes first so that frame lines lie on top of it.
    if (item.fill.isValid())
        painter.fillRect(r, item.fill);
    if (!item.frame.any())
        return;
    painter.setPen(pen(item.frame.width, item.frame.color));
    // A full frame is drawn as one rectangle with no brush so that it does not paint over the
    // fill. Partial frames draw each side separately.
    if (item.frame.left && item.frame.top && item.frame.right && item.frame.bottom) {
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(r);
        return;
    }
    if (item.frame.left)
        painter.drawLine(r.topLeft(), r.bottomLeft());
    if (item.frame.top)
        painter.drawLine(r.topLeft(), r.topRight());
    if (item.frame.right)
        painter.drawLine(r.topRight(), r.bottomRight());
    if (item.frame.bottom)
        painter.drawLine(r.bottomLeft(), r.bottomRight());
}

void paintText(QPainter &painter, const ReportItem &item)
{
    if (item.text.isEmpty())
        return;
    const double pad = item.padding * U;
    // Padding shrinks the text area on every side. The clip uses the unpadded rectangle,
    // intersected with any band clip, so overflowing text stays within the object.
    const QRectF r = units(item.rect).adjusted(pad, pad, -pad, -pad);
    painter.setFont(ReportRenderer::layoutFont(item.font));
    painter.setPen(item.color);
    painter.setClipRect(units(item.rect), Qt::IntersectClip);
    painter.drawText(r, textFlags(item.alignment, item.wordWrap), item.text);
}

void paintPicture(QPainter &painter, const ReportItem &item)
{
    if (item.picture.isNull())
        return;
    QRectF target = units(item.rect);
    if (item.keepAspect) {
        // The image is scaled to fit inside the rectangle and centred: a 200x100 image in a 50x50
        // target becomes 50x25, offset 12.5 from the top.
        const QSizeF fitted = QSizeF(item.picture.size()).scaled(target.size(), Qt::KeepAspectRatio);
        target = QRectF(target.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted);
    }
    painter.drawImage(target, item.picture);
}

void paintSketch(QPainter &painter, const ReportItem &item)
{
    const QRectF r = units(item.rect);
    if (!item.sketch) {
        // Without a sketch callback, a red label marks the cell instead.
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPointSizeF(10);
        font.setBold(true);
        painter.setFont(ReportRenderer::layoutFont(font));
        painter.setPen(Qt::red);
        painter.drawText(r, Qt::AlignCenter | Qt::TextWordWrap, QStringLiteral("ЭСКИЗ ИЗДЕЛИЯ"));
        return;
    }
    // The sketch painter sizes its pens and letters by the device's own resolution, so it draws
    // in device pixels.
    const QRectF device = painter.transform().mapRect(r);
    // The save and restore bracket the transform reset, so the page scaling returns for the frame
    // painted after the sketch.
    painter.save();
    painter.resetTransform();
    // The dimension labels in a small type of their own, whatever the template or the program
    // set before: a sketch cell is a few centimetres, and the screen's size of letters would
    // crowd its dimension rows. Given in points, the painter scales it to the device.
    QFont labels(QStringLiteral("DejaVu Sans"));
    labels.setPointSizeF(kSketchLabelPoints);
    painter.setFont(labels);
    painter.setClipRect(device, Qt::IntersectClip);
    item.sketch(painter, device);
    painter.restore();
}

// Each object is painted in a painter state of its own, ended before the next object: on a PDF
// writer or a printer a clip set and ended inside an object (a text's) otherwise hid a sketch
// painted after it in the same band.
void paintItem(QPainter &painter, const ReportItem &item)
{
    using Kind = ReportItem::Kind;
    switch (item.kind) {
    case Kind::Line:
        painter.setPen(pen(item.lineWidth, item.lineColor));
        painter.drawLine(QLineF(item.line.p1() * U, item.line.p2() * U));
        return;
    case Kind::Rectangle:
        painter.setPen(pen(item.lineWidth, item.lineColor));
        // The brush is reset afterwards so that later drawing in this state does not fill.
        painter.setBrush(item.fill.isValid() ? QBrush(item.fill) : QBrush(Qt::NoBrush));
        painter.drawRect(units(item.rect));
        painter.setBrush(Qt::NoBrush);
        return;
    case Kind::Text:
        paintFrame(painter, item);
        paintText(painter, item);
        return;
    case Kind::Picture:
        paintFrame(painter, item);
        paintPicture(painter, item);
        return;
    case Kind::Sketch:
        // The fill goes under the sketch and the frame goes over it. The copy with the fill
        // cleared keeps paintFrame from covering the sketch.
        if (item.fill.isValid())
            painter.fillRect(units(item.rect), item.fill);
        paintSketch(painter, item);
        if (item.frame.any()) {
            ReportItem frame = item;
            frame.fill = QColor();
            paintFrame(painter, frame);
        }
        return;
    }
}

} // namespace

QFont ReportRenderer::layoutFont(const QFont &pointFont)
{
    QFont font(pointFont);
    // 10 pt is about 3.53 mm, so the pixel size is 3.53·U rounded, and at least 1. Text is
    // therefore sized in whole units. Hinting is turned off so that metrics scale evenly with the
    // painter's transform.
    font.setPixelSize(std::max(1, int(std::lround(pointFont.pointSizeF() * MmPerPoint * U))));
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

double ReportRenderer::textHeight(const QFont &font, bool wordWrap, double padding, double width, const QString &text)
{
    const QFontMetricsF metrics(layoutFont(font));
    // The result is in millimetres, and empty text needs only its padding.
    if (text.isEmpty())
        return 2 * padding;
    // Wrapping width is the object's width less the padding on both sides, at least one unit. The
    // 1e9 height lets boundingRect grow as tall as the text needs, and the result is converted
    // back to millimetres.
    const double inner = std::max(1.0, (width - 2 * padding) * U);
    const QRectF needed =
        metrics.boundingRect(QRectF(0, 0, inner, 1e9), textFlags(Qt::AlignLeft | Qt::AlignTop, wordWrap), text);
    return needed.height() / U + 2 * padding;
}

void ReportRenderer::paintPage(QPainter &painter, const ReportPage &page, double dotsPerMm)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // This converts units to device dots. Bands and items each get their own saved state, so a
    // band's clip ends with its band.
    painter.scale(dotsPerMm / U, dotsPerMm / U);
    for (const ReportBandRow &band : page.bands) {
        painter.save();
        if (band.clipped)
            painter.setClipRect(units(band.rect), Qt::IntersectClip);
        for (const ReportItem &item : band.items) {
            painter.save();
            paintItem(painter, item);
            painter.restore();
        }
        painter.restore();
    }
    painter.restore();
}

bool ReportRenderer::render(QPagedPaintDevice &device, const ReportDocument &document, int firstPage, int lastPage)
{
    // A negative lastPage means through the last page, and any larger value is clamped. An empty
    // range, including an empty document, returns true without starting the painter.
    const int last = lastPage < 0 ? int(document.pages.size()) - 1 : std::min(lastPage, int(document.pages.size()) - 1);
    if (firstPage > last)
        return true;
    const auto layoutOf = [](const ReportPage &page) {
        // A landscape page's size is stored as seen, so it is transposed to the portrait size that
        // QPageSize expects, and the orientation is given separately.
        const QSizeF portrait = page.orientation == QPageLayout::Landscape ? page.size.transposed() : page.size;
        return QPageLayout(QPageSize(portrait, QPageSize::Millimeter), page.orientation, QMarginsF(),
                           QPageLayout::Millimeter);
    };
    // The first page's layout must be set before begin(); every later page's layout is set before
    // newPage() starts it.
    device.setPageLayout(layoutOf(document.pages[firstPage]));
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    // The resolution is read once and used for every page.
    const double dotsPerMm = device.logicalDpiX() / 25.4;
    for (int i = firstPage; i <= last; ++i) {
        if (i > firstPage) {
            device.setPageLayout(layoutOf(document.pages[i]));
            if (!device.newPage())
                return false;
        }
        ReportRenderer::paintPage(painter, document.pages[i], dotsPerMm);
    }
    return painter.end();
}

void SaveReportPdf(const ReportDocument &document, const QString &path)
{
    const auto failed = [&](const QString &why) {
        return Error(QStringLiteral("Не удается записать файл %1\r\n(%2)").arg(QDir::toNativeSeparators(path), why));
    };
    // An empty document is refused before the file is opened.
    if (document.pages.empty())
        throw failed(QStringLiteral("в отчете нет страниц"));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw failed(file.errorString());
    {
        // The writer lives in this scope so that it is gone before commit(). A throw leaves the
        // QSaveFile uncommitted, so an existing file at path stays as it was.
        QPdfWriter writer(&file);
        writer.setResolution(600);
        writer.setTitle(document.title);
        writer.setCreator(QStringLiteral("Zorvex"));
        if (!ReportRenderer::render(writer, document))
            throw failed(QStringLiteral("ошибка построения PDF"));
    }
    if (!file.commit())
        throw failed(file.errorString());
}

} // namespace zxf
