/*
 * Classifies a sash side by its radii and chord, keeps the arc centre in step with the end points,
 * places the handle mark and clears the fitting roles. Each method works on the points' whole
 * tenths and falls back to zeros or -1 when either end point is missing.
 */
#include "Line.h"

#include "Point.h"
#include "core/NumericRules.h"

#include <cmath>

namespace zxf {

namespace {

IntPoint toIntPoint(const TzxfPoint &p)
{
    return IntPoint{p.X, p.Y};
}

// The chord of an arc side "equals" twice its radius when they agree to a hundred-thousandth
// of a tenth: both come from whole tenths, so only float noise separates them.
constexpr double ChordTolerance = 1e-5;

} // namespace

bool TzxfLine::IsCircular() const
{
    // Equal nonzero radii make a circular arc; a zero Radius1 is always straight.
    return Radius1 != 0 && Radius1 == Radius2;
}

bool TzxfLine::IsSemicircle() const
{
    return IsCircular() && std::fabs(ChordLength() - 2.0 * double(Radius1)) <= ChordTolerance;
}

bool TzxfLine::IsSegmentArc() const
{
    // Without both points the chord is -1, so a circular side with a positive radius then counts
    // as a segment arc.
    return IsCircular() && std::fabs(ChordLength() - 2.0 * double(Radius1)) > ChordTolerance;
}

bool TzxfLine::IsElliptic() const
{
    return Radius1 != 0 && Radius2 != 0 && Radius1 != Radius2;
}

double TzxfLine::ChordLength() const
{
    if (!StartPoint || !EndPoint)
        return -1;
    return Distance(toIntPoint(*StartPoint), toIntPoint(*EndPoint));
}

void TzxfLine::UpdateCentre()
{
    if (!StartPoint || !EndPoint) {
        Centre = RealPoint{};
        return;
    }
    Centre = ArcCentre(toIntPoint(*StartPoint), toIntPoint(*EndPoint), Radius1);
}

void TzxfLine::SetHandle(std::int32_t position, bool fromEnd)
{
    if (!Handled || !StartPoint || !EndPoint) {
        HandlePos = 0;
        HandlePoint = IntPoint{};
        return;
    }
    HandlePos = position;
    const IntPoint start = toIntPoint(*StartPoint);
    const IntPoint end = toIntPoint(*EndPoint);
    // The position is in millimetres and the points in tenths, hence the conversion before walking
    // along the side.
    const double distance = ToTenths(position);
    const IntPoint onSide = fromEnd ? PointToward(end, start, distance) : PointToward(start, end, distance);
    const RealPoint mark = PolarFrom(onSide, start, end, fromEnd ? -90.0 : 90.0, 10.0);
    HandlePoint = ToIntPoint(mark);
}

void TzxfLine::ClearRoles()
{
    // Back to the values of a new side; HandlePos and HandlePoint keep what they had.
    IsAxis = false;
    ApexSide = -1;
    Handled = false;
    Banded = false;
    Drived = false;
}

} // namespace zxf
