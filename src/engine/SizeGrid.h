#pragma once

#include "SizeGridOptions.h"

#include <QPoint>
#include <QPointF>
#include <QSize>
#include <QString>

#include <cstdint>
#include <vector>

class QPainter;

namespace zxf {

class TzxfConstruction;
class TzxfFlugel;

// One mark of a dimension chain in millimetres: a horizontal chain uses X (Y 0), a vertical
// one Y (X 0).
struct TzxfSizePoint
{
    std::int32_t X = 0;
    std::int32_t Y = 0;

    friend constexpr bool operator==(TzxfSizePoint, TzxfSizePoint) = default;
};

enum class SizeAxis { Horizontal, Vertical };

// One dimension chain: its marks without repeats, ascending along the chain's axis.
class TzxfSizePointList
{
public:
    explicit TzxfSizePointList(SizeAxis axis)
        : m_axis(axis)
    {}

    // Adds the mark at its place unless an equal one is already there; true when added.
    bool Add(TzxfSizePoint mark);
    // Adds a mark at position value along the chain's axis.
    bool AddAt(std::int32_t value);

    SizeAxis Axis() const { return m_axis; }
    int Count() const { return int(m_marks.size()); }
    const TzxfSizePoint &Mark(int i) const { return m_marks[i]; }
    // Position of mark i along the chain's axis.
    std::int32_t At(int i) const { return along(m_marks[i]); }
    std::int32_t First() const { return At(0); }
    std::int32_t Last() const { return At(Count() - 1); }
    bool SameMarks(const TzxfSizePointList &other) const { return m_marks == other.m_marks; }

private:
    std::int32_t along(TzxfSizePoint mark) const { return m_axis == SizeAxis::Horizontal ? mark.X : mark.Y; }

    SizeAxis m_axis;
    std::vector<TzxfSizePoint> m_marks;
};

// One row of dimension chains that do not overlap (neighbours may touch), left to right or
// top to bottom; its labels are written at Angle degrees (0 horizontal, 90 vertical).
class TzxfSizing
{
public:
    explicit TzxfSizing(int angle)
        : Angle(angle)
    {}

    int Angle;

    int Count() const { return int(m_chains.size()); }
    const TzxfSizePointList &Chain(int i) const { return m_chains[i]; }
    bool Holds(const TzxfSizePointList &chain) const;
    // Puts the chain into the first gap wide enough for it; false when it overlaps.
    bool TryPlace(const TzxfSizePointList &chain);

private:
    std::vector<TzxfSizePointList> m_chains;
};

// The dimension rows of a drawn position: horizontal rows below the picture for widths,
// vertical rows to its right for heights, packed so that no chain overlaps another in its
// row. Sizes are measured and drawn on the painter given at creation, in its device's pixels.
class TzxfSizeGrid
{
public:
    explicit TzxfSizeGrid(QPainter &canvas);

    // Collects the chains of a construction (both sashes and its overall size) or of one sash.
    void Build(const TzxfConstruction &construction, SizeGridOptions options);
    void Build(const TzxfFlugel &sash, SizeGridOptions options);

    // The top-left corner and size of the annotated outline, in millimetres.
    QPoint Origin() const { return m_origin; }
    QSize Size() const { return m_size; }
    const std::vector<TzxfSizing> &HorizontalRows() const { return m_horizontal; }
    const std::vector<TzxfSizing> &VerticalRows() const { return m_vertical; }

    // Height of one row: the text height of "0" and two pixels.
    double RowHeight() const { return m_rowHeight; }
    double RowsHeight() const { return double(m_horizontal.size()) * m_rowHeight; }
    double RowsWidth() const { return double(m_vertical.size()) * m_rowHeight; }

    // Draws the rows around the outline whose top-left corner is the painter's origin; scale
    // in millimetres per pixel.
    void Draw(double scale) const;

    // The label of a dimension: "%.1f" when it has a fraction, "%.0f" otherwise, with the
    // decimal comma the program shows numbers with.
    static QString Label(double millimetres);

private:
    void clear();
    void addSash(const TzxfFlugel &sash, SizeGridOptions options);
    void addChain(const TzxfSizePointList &chain);
    void drawRow(const TzxfSizing &row, double offset, double scale) const;
    void drawDimension(QPointF from, QPointF to, double length, int angle) const;

    QPainter &m_canvas;
    QPoint m_origin;
    QSize m_size;
    std::vector<TzxfSizing> m_horizontal;
    std::vector<TzxfSizing> m_vertical;
    double m_rowHeight = 0;
    double m_pixel = 1; // device pixels per pixel of a 96-dpi screen
};

} // namespace zxf
