#include "Construction.h"

#include "SizeGrid.h"
#include "SketchMetrics.h"

#include <QPainter>
#include <QPainterPath>
#include <QRectF>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zxf {

namespace {

// Pixels of a 96-dpi screen; SketchPixel scales them to the device.
constexpr double SideWidth = 3;
constexpr double SymbolWidth = 1;
constexpr double ArrowWidth = 1.5;
constexpr double Margin = 10;
// Half the length of a movement arrow, in tenths of a millimetre.
constexpr double ArrowHalfLength = 650;

constexpr double Degrees = 180.0 / std::numbers::pi;

QPointF toPointF(const TzxfPoint &p) { return QPointF(p.X, p.Y); }

// A colour of the catalog as the Windows screen stored it: blue in the high byte, red in the low.
QColor catalogColor(std::int32_t bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }

// An arc side about its stored centre: a circle of Radius1, or for an elliptic side the ellipse
// with half axes Radius1 along the chord and Radius2 across it. The arc runs clockwise on the
// screen from the ray through the side's start to the ray through its end, which is outwards
// on a contour run clockwise.
struct ArcFrame
{
    QTransform toModel; // the ellipse's frame (centre at the origin, chord along +X) to model tenths
    QRectF ellipse;
    double startAngle = 0; // degrees, counter-clockwise on the screen, as QPainterPath takes them
    double sweep = 0;

    static ArcFrame of(const TzxfLine &side)
    {
        const QPointF start = toPointF(*side.StartPoint);
        const QPointF chord = toPointF(*side.EndPoint) - start;
        ArcFrame frame;
        frame.toModel.translate(side.Centre.x, side.Centre.y);
        frame.toModel.rotate(std::atan2(chord.y(), chord.x()) * Degrees);
        const double along = std::abs(side.Radius1);
        const double across = side.IsElliptic() ? std::abs(side.Radius2) : along;
        frame.ellipse = QRectF(-along, -across, 2 * along, 2 * across);
        const QTransform toFrame = frame.toModel.inverted();
        const auto angleOf = [&](QPointF model) {
            const QPointF p = toFrame.map(model);
            return std::atan2(-p.y() / across, p.x() / along) * Degrees;
        };
        frame.startAngle = angleOf(start);
        frame.sweep = -std::fmod(frame.startAngle - angleOf(toPointF(*side.EndPoint)) + 720.0, 360.0);
        return frame;
    }

    // The point halfway along the arc, in model tenths.
    QPointF middle() const
    {
        const double angle = (startAngle + sweep / 2) / Degrees;
        return toModel.map(QPointF(ellipse.width() / 2 * std::cos(angle), -ellipse.height() / 2 * std::sin(angle)));
    }
};

bool isArc(const TzxfLine &side) { return side.Radius1 != 0; }

// Paints the sashes of one position in pixels from the painter's origin, which is the
// top-left corner of the outline.
class SketchPainter
{
public:
    SketchPainter(QPainter &painter, const QPointF &originTenths, double mmPerPixel)
        : m_painter(painter)
        , m_pixel(SketchPixel(painter))
    {
        m_toPixels.scale(1 / (10 * mmPerPixel), 1 / (10 * mmPerPixel));
        m_toPixels.translate(-originTenths.x(), -originTenths.y());
    }

    void drawSash(const TzxfFlugel &sash) const
    {
        if (sash.Sides.empty())
            return;
        drawOutline(sash);
        drawOpeningSymbols(sash);
        if (sash.Composition)
            drawMovementArrow(sash, sash.Composition->Images[0]);
        drawHandles(sash);
    }

private:
    QPen pen(double width, const QColor &colour = Qt::black) const
    {
        QPen p(colour, width * m_pixel);
        p.setJoinStyle(Qt::MiterJoin);
        return p;
    }

    QPointF map(QPointF tenths) const { return m_toPixels.map(tenths); }

    void drawOutline(const TzxfFlugel &sash) const
    {
        QPainterPath outline;
        for (const auto &side : sash.Sides) {
            if (!side->StartPoint || !side->EndPoint)
                return;
            if (outline.elementCount() == 0)
                outline.moveTo(toPointF(*side->StartPoint));
            if (isArc(*side)) {
                const ArcFrame arc = ArcFrame::of(*side);
                QPainterPath piece;
                piece.arcMoveTo(arc.ellipse, arc.startAngle);
                piece.arcTo(arc.ellipse, arc.startAngle, arc.sweep);
                outline.connectPath(arc.toModel.map(piece));
            }
            outline.lineTo(toPointF(*side->EndPoint));
        }
        outline.closeSubpath();
        m_painter.setPen(pen(SideWidth));
        m_painter.setBrush(Qt::NoBrush);
        m_painter.drawPath(m_toPixels.map(outline));
    }

    // The middle of a side: of its chord, or of its arc.
    static QPointF middle(const TzxfLine &side)
    {
        if (isArc(side))
            return ArcFrame::of(side).middle();
        return (toPointF(*side.StartPoint) + toPointF(*side.EndPoint)) / 2;
    }

    // Lines from the ends of every axis side to the middle of the side it opens towards.
    void drawOpeningSymbols(const TzxfFlugel &sash) const
    {
        m_painter.setPen(pen(SymbolWidth));
        for (const auto &side : sash.Sides) {
            if (!side->IsAxis || side->ApexSide < 0 || side->ApexSide >= sash.SideCount())
                continue;
            const TzxfLine &apexSide = *sash.Sides[side->ApexSide];
            if (!side->StartPoint || !side->EndPoint || !apexSide.StartPoint || !apexSide.EndPoint)
                continue;
            const QPointF apex = map(middle(apexSide));
            m_painter.drawLine(map(toPointF(*side->StartPoint)), apex);
            m_painter.drawLine(map(toPointF(*side->EndPoint)), apex);
        }
    }

    // How the sash moves, by the main complect's picture: 1 tilt-and-turn, 2 turn, 3 tilt,
    // 4 slide, 5 fold.
    void drawMovementArrow(const TzxfFlugel &sash, std::int32_t image) const
    {
        const std::optional<QRectF> extremes = sash.RebateExtremes();
        if (image < 1 || image > 5 || !extremes)
            return;
        const QPointF centre = map(extremes->center());
        const double half = m_toPixels.m11() * ArrowHalfLength;
        const QPointF x(half, 0), y(0, half);
        const double head = std::max(4 * m_pixel, half * 0.4);
        QPen arrowPen = pen(ArrowWidth, QColor(0, 0, 160));
        arrowPen.setCapStyle(Qt::FlatCap);
        m_painter.setPen(arrowPen);
        m_painter.setBrush(arrowPen.color());
        switch (image) {
        case 1: // tilt-and-turn: both movements crossed
            doubleArrow(centre - x, centre + x, head);
            doubleArrow(centre + y, centre - y, head);
            break;
        case 2: // turn: swings sideways
            doubleArrow(centre - x, centre + x, head);
            break;
        case 3: // tilt: the top comes inwards
            doubleArrow(centre + y, centre - y, head);
            break;
        case 4: { // slide: along its rail
            const QPointF rail(0, half * 0.35);
            m_painter.drawLine(centre - x + rail, centre + x + rail);
            arrow(centre - x, centre + x, head);
            break;
        }
        case 5: { // fold: the leaves fold aside like an accordion
            const QPolygonF zigzag{centre - x, centre + QPointF(-0.8 * half, -0.3 * half),
                                   centre + QPointF(-0.4 * half, 0.3 * half), centre + QPointF(0, -0.3 * half),
                                   centre + QPointF(0.2 * half, 0)};
            m_painter.drawPolyline(zigzag);
            arrow(zigzag.last(), centre + x, head);
            break;
        }
        }
        m_painter.setBrush(Qt::NoBrush);
    }

    void arrow(QPointF from, QPointF to, double head) const
    {
        m_painter.drawLine(from, to);
        arrowHead(from, to, head);
    }

    void doubleArrow(QPointF from, QPointF to, double head) const
    {
        m_painter.drawLine(from, to);
        arrowHead(from, to, head);
        arrowHead(to, from, head);
    }

    void arrowHead(QPointF from, QPointF to, double size) const
    {
        const QPointF along = to - from;
        const double length = std::hypot(along.x(), along.y());
        if (length <= 0)
            return;
        const QPointF unit = along / length;
        const QPointF normal(-unit.y(), unit.x());
        m_painter.drawPolygon(
            QPolygonF{to, to - unit * size + normal * size * 0.4, to - unit * size - normal * size * 0.4});
    }

    // The handle: a plate on the inside of its side with the lever hanging down along it.
    void drawHandles(const TzxfFlugel &sash) const
    {
        const QColor fill = sash.Composition ? catalogColor(sash.Composition->ScreenColors[0]) : QColor(Qt::white);
        for (const auto &side : sash.Sides) {
            if (!side->Handled || !side->StartPoint || !side->EndPoint)
                continue;
            const QPointF start = map(toPointF(*side->StartPoint));
            const QPointF end = map(toPointF(*side->EndPoint));
            const double length = std::hypot(end.x() - start.x(), end.y() - start.y());
            if (length <= 0)
                continue;
            const QPointF along = (end - start) / length;
            const QPointF inwards(-along.y(), along.x()); // right of the travel of a clockwise contour
            const QPointF lever = std::abs(along.y()) < 0.2 ? inwards : along.y() > 0 ? along : -along;
            const double plateHalfWidth = 3 * m_pixel;
            const double plateHalfLength = 6 * m_pixel;
            const QPointF plate =
                map(QPointF(side->HandlePoint.x, side->HandlePoint.y)) + inwards * (plateHalfWidth + 2.5 * m_pixel);
            const QPointF lengthways = along * plateHalfLength;
            const QPointF sideways = inwards * plateHalfWidth;
            m_painter.setPen(pen(SymbolWidth));
            m_painter.setBrush(fill);
            m_painter.drawPolygon(QPolygonF{plate - lengthways - sideways, plate + lengthways - sideways,
                                            plate + lengthways + sideways, plate - lengthways + sideways});
            QPen leverPen = pen(2.5);
            leverPen.setCapStyle(Qt::RoundCap);
            m_painter.setPen(leverPen);
            m_painter.drawLine(plate, plate + lever * 14 * m_pixel);
            m_painter.setBrush(Qt::NoBrush);
        }
    }

    QPainter &m_painter;
    double m_pixel;
    QTransform m_toPixels; // model tenths to pixels from the outline's top-left corner
};

// The top-left corner of the position's outline in tenths of a millimetre.
QPointF outlineOrigin(const TzxfConstruction &construction)
{
    std::optional<QRectF> box;
    for (const TzxfFlugel *sash : {construction.Sash1.get(), construction.Sash2.get()}) {
        if (sash == construction.Sash2.get() && !construction.HasTwoSashes())
            continue;
        if (const std::optional<QRectF> extremes = sash->RebateExtremes())
            box = box ? box->united(*extremes) : *extremes;
    }
    return box ? box->topLeft() : QPointF();
}

} // namespace

// The dimension rows are collected first and their room reserved to the right and below; the
// outline is fitted into the rest with a margin all round and the whole block centred in rect.
void TzxfConstruction::Draw(QPainter &painter, const QRectF &rect, double zoom, SizeGridOptions sizes) const
{
    std::int32_t width = 0, height = 0;
    GetSize(width, height);
    if (width <= 0 || height <= 0)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(SketchFont(painter));
    TzxfSizeGrid grid(painter);
    grid.Build(*this, sizes);
    const double margin = Margin * SketchPixel(painter);
    const QSizeF room(grid.RowsWidth(), grid.RowsHeight());
    const QSizeF area = rect.size() - room - QSizeF(2 * margin, 2 * margin);
    if (area.width() > 0 && area.height() > 0) {
        double mmPerPixel = std::max(width / area.width(), height / area.height());
        if (zoom > 0)
            mmPerPixel /= zoom;
        // A magnified picture, or an arc reaching beyond the outline's measured size, stays
        // inside rect (a report page has other things around it).
        painter.setClipRect(rect, Qt::IntersectClip);
        const QSizeF block = QSizeF(width / mmPerPixel, height / mmPerPixel) + room;
        painter.translate(rect.left() + std::max(margin, (rect.width() - block.width()) / 2),
                          rect.top() + std::max(margin, (rect.height() - block.height()) / 2));
        const SketchPainter sketch(painter, outlineOrigin(*this), mmPerPixel);
        sketch.drawSash(*Sash1);
        if (HasTwoSashes())
            sketch.drawSash(*Sash2);
        grid.Draw(mmPerPixel);
    }
    painter.restore();
}

} // namespace zxf
