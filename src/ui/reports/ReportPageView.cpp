/*
 * Paints one report page on a dark desk at a given zoom. setPage() keeps a pointer to the page,
 * which it does not own, and fixes the widget size to the page plus the desk. paintEvent() renders
 * the page once into an image at the screen's pixel ratio and reuses it until setPage() clears it.
 */
#include "ui/reports/ReportPageView.h"

#include "reports/ReportRenderer.h"

#include <QPainter>

#include <cmath>

namespace zxf {

ReportPageView::ReportPageView(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PageView"));
    setAutoFillBackground(false);
}

// Logical DPI divided by 25.4 mm per inch; at 96 dpi and zoom 1 this gives about 3.78 dots per mm.
double ReportPageView::dotsPerMm(double zoom) const { return logicalDpiX() / 25.4 * zoom; }

QSize ReportPageView::sizeFor(const QSizeF &pageMm, double zoom) const
{
    const double dots = dotsPerMm(zoom);
    // Rounded up, plus the desk on both sides: 210 mm at 3.78 dots/mm gives 794 + 24 = 818 pixels.
    return QSize(int(std::ceil(pageMm.width() * dots)) + 2 * Desk, int(std::ceil(pageMm.height() * dots)) + 2 * Desk);
}

void ReportPageView::setPage(const ReportPage *page, double zoom)
{
    m_page = page;
    m_zoom = zoom;
    // Dropping the image makes the next paint render the page anew at the new zoom.
    m_cache = QImage();
    if (m_page)
        setFixedSize(sizeFor(m_page->size, zoom));
    update();
}

void ReportPageView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Dark));
    if (!m_page)
        return;
    const double ratio = devicePixelRatioF();
    const double dots = dotsPerMm(m_zoom);
    // The same rounding as sizeFor(), without the desk.
    const QSize pagePixels(int(std::ceil(m_page->size.width() * dots)), int(std::ceil(m_page->size.height() * dots)));
    if (m_cache.isNull()) {
        // The buffer is in device pixels (twice the size at ratio 2), so the page stays sharp on
        // high-density screens.
        m_cache = QImage(pagePixels * ratio, QImage::Format_ARGB32_Premultiplied);
        m_cache.setDevicePixelRatio(ratio);
        // the page's own resolution, so that the sketches size their pens for what is shown
        m_cache.setDotsPerMeterX(int(std::lround(dots * ratio * 1000)));
        m_cache.setDotsPerMeterY(int(std::lround(dots * ratio * 1000)));
        m_cache.fill(Qt::white);
        QPainter pagePainter(&m_cache);
        ReportRenderer::paintPage(pagePainter, *m_page, dots);
    }
    // A dark rectangle 3 pixels down and right, drawn first, shows as a shadow at the page's right
    // and bottom edges.
    painter.fillRect(QRect(QPoint(Desk + 3, Desk + 3), pagePixels), QColor(80, 80, 80));
    painter.drawImage(QPoint(Desk, Desk), m_cache);
}

} // namespace zxf
