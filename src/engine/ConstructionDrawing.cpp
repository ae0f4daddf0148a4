#include "Construction.h"

#include <QPainter>
#include <QRectF>

#include <algorithm>
#include <limits>

namespace zxf {

// The contours of the sashes fitted into rect; the full sketch (arcs, symbols, dimension rows)
// replaces this outline.
void TzxfConstruction::Draw(QPainter &painter, const QRectF &rect, double zoom, SizeGridOptions) const
{
    double minX = std::numeric_limits<double>::max(), minY = minX;
    double maxX = std::numeric_limits<double>::lowest(), maxY = maxX;
    for (const TzxfFlugel *sash : {Sash1.get(), Sash2.get()})
        for (const auto &point : sash->Points) {
            minX = std::min(minX, double(point->X));
            maxX = std::max(maxX, double(point->X));
            minY = std::min(minY, double(point->Y));
            maxY = std::max(maxY, double(point->Y));
        }
    if (minX >= maxX || minY >= maxY)
        return;
    const QRectF area = rect.adjusted(10, 10, -10, -10);
    double scale = std::min(area.width() / (maxX - minX), area.height() / (maxY - minY));
    if (zoom > 0)
        scale *= zoom;
    const QPointF origin(area.center().x() - (minX + maxX) / 2 * scale, area.center().y() - (minY + maxY) / 2 * scale);
    painter.save();
    painter.setPen(QPen(Qt::black, 2));
    for (const TzxfFlugel *sash : {Sash1.get(), Sash2.get()})
        for (const auto &side : sash->Sides)
            if (side->StartPoint && side->EndPoint)
                painter.drawLine(origin + QPointF(side->StartPoint->X, side->StartPoint->Y) * scale,
                                 origin + QPointF(side->EndPoint->X, side->EndPoint->Y) * scale);
    painter.restore();
}

} // namespace zxf
