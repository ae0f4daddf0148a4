/*
 * Collects the dimension chains of a drawn position from its sashes' rebate outlines and sides and
 * paints them as dimension lines with labels. Build clears the grid, sets origin and size, then
 * passes each chain to addChain, which drops short and duplicate chains and puts the rest into the
 * first row with room. Draw lays horizontal rows below the outline and vertical rows to its right,
 * measuring marks from the origin and dividing by the scale.
 */
#include "SizeGrid.h"

#include "Construction.h"
#include "SketchMetrics.h"
#include "core/DisplayFormat.h"
#include "core/NumericRules.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <optional>

namespace zxf {

namespace {

// Extremes of a sash outline in whole millimetres (tenths divided by 10 as integers).
struct SashExtremes
{
    std::int32_t minX = 0, minY = 0, maxX = 0, maxY = 0;
};

SashExtremes sashExtremes(const QRectF &tenths)
{
    // Example: a left edge at 1234.5 tenths floors to 1234 and divides to 123 mm; a right edge at
    // 5001.5 ceils to 5002 and gives 500.
    return {FloorTol(tenths.left()) / 10, FloorTol(tenths.top()) / 10, CeilTol(tenths.right()) / 10,
            CeilTol(tenths.bottom()) / 10};
}

TzxfSizePointList chainOf(SizeAxis axis, std::initializer_list<std::int32_t> values)
{
    // Equal values collapse into one mark, so chainOf(axis, {a, a}) has a single mark and addChain
    // ignores it.
    TzxfSizePointList chain(axis);
    for (std::int32_t value : values)
        chain.AddAt(value);
    return chain;
}

// The chain of one side along an axis: the sash's extremes with the side's ends between them.
// Edge-free leaves out ends lying on the extremes, and the whole side when both do.
std::optional<TzxfSizePointList> sideChain(SizeAxis axis, std::int32_t min, std::int32_t start, std::int32_t end,
                                           std::int32_t max, bool edgeFree)
{
    const auto onEdge = [&](std::int32_t value) { return value == min || value == max; };
    // Example with min 0 and max 1000: a side from 0 to 600 gives 0, 600, 1000 either way; a side
    // from 0 to 1000 gives nothing when edge-free, otherwise 0, 1000, which equals the sash's
    // overall chain so addChain keeps only one of the two.
    if (edgeFree && onEdge(start) && onEdge(end))
        return std::nullopt;
    TzxfSizePointList chain(axis);
    chain.AddAt(min);
    if (!edgeFree || !onEdge(start))
        chain.AddAt(start);
    if (!edgeFree || !onEdge(end))
        chain.AddAt(end);
    chain.AddAt(max);
    return chain;
}

} // namespace

bool TzxfSizePointList::Add(TzxfSizePoint mark)
{
    if (std::find(m_marks.begin(), m_marks.end(), mark) != m_marks.end())
        return false;
    // After every mark at the same place along the axis: a stable order.
    const auto place = std::upper_bound(m_marks.begin(), m_marks.end(), mark,
                                        [this](TzxfSizePoint a, TzxfSizePoint b) { return along(a) < along(b); });
    // upper_bound needs the marks already sorted, which holds because every insert goes through
    // here.
    m_marks.insert(place, mark);
    return true;
}

bool TzxfSizePointList::AddAt(std::int32_t value)
{
    return Add(m_axis == SizeAxis::Horizontal ? TzxfSizePoint{value, 0} : TzxfSizePoint{0, value});
}

bool TzxfSizing::Holds(const TzxfSizePointList &chain) const
{
    return std::any_of(m_chains.begin(), m_chains.end(),
                       [&](const TzxfSizePointList &held) { return held.SameMarks(chain); });
}

bool TzxfSizing::TryPlace(const TzxfSizePointList &chain)
{
    // Chains in a row stay sorted and disjoint because each goes in only before the first, into a
    // gap or after the last; touching ends fit. Example: with 0..500 and 800..1200 held, 500..800
    // fits between them, while 400..600 fits nowhere and gives false.
    if (m_chains.empty() || m_chains.front().First() >= chain.Last()) {
        m_chains.insert(m_chains.begin(), chain);
        return true;
    }
    for (std::size_t i = 0; i + 1 < m_chains.size(); ++i)
        if (m_chains[i].Last() <= chain.First() && m_chains[i + 1].First() >= chain.Last()) {
            m_chains.insert(m_chains.begin() + std::ptrdiff_t(i) + 1, chain);
            return true;
        }
    if (chain.First() >= m_chains.back().Last()) {
        m_chains.push_back(chain);
        return true;
    }
    return false;
}

TzxfSizeGrid::TzxfSizeGrid(QPainter &canvas)
    : m_canvas(canvas)
    , m_pixel(SketchPixel(canvas))
{
    // A row is one text line high plus two 96-dpi pixels scaled to the device.
    m_rowHeight = QFontMetricsF(canvas.font(), canvas.device()).height() + 2 * m_pixel;
}

void TzxfSizeGrid::clear()
{
    m_origin = QPoint();
    m_size = QSize();
    m_horizontal.clear();
    m_vertical.clear();
}

void TzxfSizeGrid::Build(const TzxfConstruction &construction, SizeGridOptions options)
{
    clear();
    // Clearing first means empty options leave an empty grid rather than the previous one.
    if (!options)
        return;
    std::int32_t width = 0, height = 0;
    construction.GetSize(width, height);
    m_size = QSize(width, height);
    // The outline's top-left corner: (0, 0) unless an arch rises above the top of its figure.
    bool first = true;
    for (const TzxfFlugel *sash : {construction.Sash1.get(), construction.Sash2.get()}) {
        const std::optional<QRectF> extremes = sash->RebateExtremes();
        // A sash without a rebate outline, or the second sash of a one-sash construction, adds no
        // chains and does not move the origin.
        if (!extremes || (sash == construction.Sash2.get() && !construction.HasTwoSashes()))
            continue;
        const SashExtremes mm = sashExtremes(*extremes);
        m_origin =
            first ? QPoint(mm.minX, mm.minY) : QPoint(std::min(m_origin.x(), mm.minX), std::min(m_origin.y(), mm.minY));
        first = false;
        addSash(*sash, options);
    }
    if (options.testFlag(SizeGridOption::Overall)) {
        // The overall chains start at the origin: with an arch 150 mm above the top, a 1500 mm
        // height spans -150..1350.
        addChain(chainOf(SizeAxis::Horizontal, {m_origin.x(), m_origin.x() + width}));
        addChain(chainOf(SizeAxis::Vertical, {m_origin.y(), m_origin.y() + height}));
    }
}

void TzxfSizeGrid::Build(const TzxfFlugel &sash, SizeGridOptions options)
{
    clear();
    const std::optional<QRectF> extremes = sash.RebateExtremes();
    if (!options || !extremes)
        return;
    const SashExtremes mm = sashExtremes(*extremes);
    m_origin = QPoint(mm.minX, mm.minY);
    std::int32_t width = 0, height = 0;
    sash.RebateSize(width, height);
    m_size = QSize(width, height);
    addSash(sash, options);
}

void TzxfSizeGrid::addSash(const TzxfFlugel &sash, SizeGridOptions options)
{
    // Both Build overloads reach this only after RebateExtremes returned a value, which the
    // dereference relies on.
    const SashExtremes mm = sashExtremes(*sash.RebateExtremes());
    const bool edgeFree = options.testFlag(SizeGridOption::EdgeFree);
    if (options.testFlag(SizeGridOption::Sides) || edgeFree)
        for (const auto &side : sash.Sides) {
            if (!side->StartPoint || !side->EndPoint)
                continue;
            const IntPoint start{side->StartPoint->X, side->StartPoint->Y};
            const IntPoint end{side->EndPoint->X, side->EndPoint->Y};
            const double direction = Direction(start, end);
            // A side running straight along the other axis spans nothing on this one and adds no
            // chain here.
            if (direction != 90 && direction != 270)
                if (auto chain = sideChain(SizeAxis::Horizontal, mm.minX, start.x / 10, end.x / 10, mm.maxX, edgeFree))
                    addChain(*chain);
            if (direction != 0 && direction != 180)
                if (auto chain = sideChain(SizeAxis::Vertical, mm.minY, start.y / 10, end.y / 10, mm.maxY, edgeFree))
                    addChain(*chain);
        }
    // Each sash gets its overall width and height chains whether or not side chains are asked for;
    // addChain drops them when a side chain already equals them.
    addChain(chainOf(SizeAxis::Horizontal, {mm.minX, mm.maxX}));
    addChain(chainOf(SizeAxis::Vertical, {mm.minY, mm.maxY}));
}

void TzxfSizeGrid::addChain(const TzxfSizePointList &chain)
{
    if (chain.Count() < 2)
        return; // a point measures nothing
    const bool horizontal = chain.Axis() == SizeAxis::Horizontal;
    std::vector<TzxfSizing> &rows = horizontal ? m_horizontal : m_vertical;
    // A chain equal to one in any row is dropped, so it appears only once across the rows of its
    // axis.
    if (std::any_of(rows.begin(), rows.end(), [&](const TzxfSizing &row) { return row.Holds(chain); }))
        return;
    for (TzxfSizing &row : rows)
        if (row.TryPlace(chain))
            return;
    // No row had room: a fresh row takes the chain, which an empty row always accepts.
    rows.emplace_back(horizontal ? 0 : 90);
    rows.back().TryPlace(chain);
}

QString TzxfSizeGrid::Label(double millimetres)
{
    const bool whole = std::floor(millimetres) == millimetres;
    // Example: 1250 gives "1250", 12.5 gives "12.5" with the point replaced by the program's
    // decimal separator.
    QString text = QString::number(millimetres, 'f', whole ? 0 : 1);
    return text.replace(QLatin1Char('.'), DecimalSeparator());
}

void TzxfSizeGrid::Draw(double scale) const
{
    if (scale <= 0)
        return;
    m_canvas.save();
    m_canvas.setBrush(Qt::NoBrush);
    QPen pen(Qt::black, m_pixel);
    pen.setCapStyle(Qt::FlatCap);
    m_canvas.setPen(pen);
    // Millimetres divided by millimetres per pixel give pixels: a 1500 mm height at scale 5 puts
    // the outline's bottom at 300 and the first row one row height below it.
    const double bottom = m_size.height() / scale;
    const double right = m_size.width() / scale;
    for (std::size_t i = 0; i < m_horizontal.size(); ++i)
        drawRow(m_horizontal[i], bottom + double(i + 1) * m_rowHeight, scale);
    for (std::size_t i = 0; i < m_vertical.size(); ++i)
        drawRow(m_vertical[i], right + double(i + 1) * m_rowHeight, scale);
    m_canvas.restore();
}

void TzxfSizeGrid::drawRow(const TzxfSizing &row, double offset, double scale) const
{
    const bool horizontal = row.Angle == 0;
    const double origin = horizontal ? m_origin.x() : m_origin.y();
    const auto place = [&](std::int32_t mark) {
        // Marks are measured from the origin, so the outline's top-left lands at the painter's
        // origin: mark 600 with origin 0 at scale 5 is 120 pixels along.
        const double along = (mark - origin) / scale;
        return horizontal ? QPointF(along, offset) : QPointF(offset, along);
    };
    for (int c = 0; c < row.Count(); ++c) {
        const TzxfSizePointList &chain = row.Chain(c);
        // Each pair of neighbouring marks is one dimension, labelled with their difference in
        // millimetres.
        for (int i = 0; i + 1 < chain.Count(); ++i)
            drawDimension(place(chain.At(i)), place(chain.At(i + 1)), chain.At(i + 1) - chain.At(i), row.Angle);
    }
}

void TzxfSizeGrid::drawDimension(QPointF from, QPointF to, double length, int angle) const
{
    const double tick = m_rowHeight * 0.3;
    const double slash = m_rowHeight * 0.2;
    const QPointF across = angle == 0 ? QPointF(0, tick) : QPointF(tick, 0);
    m_canvas.drawLine(from, to);
    for (const QPointF end : {from, to}) {
        m_canvas.drawLine(end - across, end + across);
        m_canvas.drawLine(end + QPointF(-slash, slash), end + QPointF(slash, -slash));
    }
    const QString text = Label(length);
    const QFontMetricsF metrics(m_canvas.font(), m_canvas.device());
    const double textWidth = metrics.horizontalAdvance(text);
    const double textHeight = metrics.height();
    m_canvas.save();
    m_canvas.translate((from + to) / 2);
    m_canvas.rotate(-angle); // counter-clockwise on the screen: vertical labels read upwards
    // The text box ends at the line and is centred on it, so the label sits just above a
    // horizontal dimension and beside a vertical one.
    m_canvas.drawText(QRectF(-textWidth / 2 - m_pixel, -textHeight, textWidth + 2 * m_pixel, textHeight),
                      Qt::AlignHCenter | Qt::AlignBottom, text);
    m_canvas.restore();
}

} // namespace zxf
