/*
 * Implements the plane helpers for a screen whose Y grows downwards: directions and angles in
 * degrees, distances, midpoints, rotation, arc centres and rises, and integer point arithmetic.
 * Direction is the base that PointToward, PolarFrom and VertexAngle build on; they turn its
 * degrees into radians and subtract the sine term from Y because Y points down. Work is done in
 * double and narrowed to float or to rounded integers only at the end. RotateAbout and ArcCentre
 * round through Round4; ArcRise and ArcRadius round to 8 decimals.
 */
#include "Geometry.h"

#include "Error.h"
#include "NumericRules.h"

#include <QString>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace zxf {

namespace {

constexpr double DegreesPerRadian = 180.0 / std::numbers::pi;

double Radians(double degrees) { return degrees / DegreesPerRadian; }

// fmod keeps the sign of its input, so -30 stays -30 and becomes 330. A tiny negative plus 360 can
// round to exactly 360, which is folded back to 0.
double NormalisedAngle(double degrees)
{
    double a = std::fmod(degrees, 360.0);
    if (a < 0)
        a += 360.0;
    return a >= 360.0 ? 0.0 : a;
}

// An arc part of ArcAwareAngle: the angle to the radius turned into the angle to the tangent.
double TangentPart(double angleToCentre)
{
    // Turns the angle by a quarter circle while keeping it in range: 100 gives 190, and 200 gives
    // -70.
    return angleToCentre > 180 ? angleToCentre - 270 : angleToCentre + 90;
}

RealPoint Round4Point(double x, double y)
{
    return RealPoint(static_cast<float>(Round4(x)), static_cast<float>(Round4(y)));
}

} // namespace

double Direction(RealPoint p, RealPoint q)
{
    const double dx = double(q.x) - p.x;
    const double dy = double(q.y) - p.y;
    // Axis-aligned cases are answered exactly and avoid dividing by zero. dy > 0 means Q is below
    // P, hence 270.
    if (dx == 0)
        return dy > 0 ? 270 : (dy < 0 ? 90 : 0);
    if (dy == 0)
        return dx > 0 ? 0 : 180;
    // t is the angle to the X axis in [0, 90]; the signs pick the quadrant. From (0,0) to (1,1),
    // which is below and to the right, t is 45 and the result is 315.
    const double t = std::fabs(std::atan(dy / dx) * DegreesPerRadian);
    if (dy > 0)
        return dx > 0 ? 360 - t : 180 + t;
    return dx < 0 ? 180 - t : t;
}

RelativePlace RelativePosition(RealPoint p, RealPoint q)
{
    // sx and sy are -1, 0 or 1, and +1 turns them into table indices. Q to the right of and above
    // P gives sx 1, sy -1, so table[2][0] is RightAbove.
    const int sx = (q.x > p.x) - (q.x < p.x);
    const int sy = (q.y > p.y) - (q.y < p.y); // positive is below
    static constexpr RelativePlace table[3][3] = {
        // sy = -1 (above), 0, +1 (below)
        {RelativePlace::LeftAbove, RelativePlace::Left, RelativePlace::LeftBelow},    // sx = -1
        {RelativePlace::Above, RelativePlace::Same, RelativePlace::Below},            // sx = 0
        {RelativePlace::RightAbove, RelativePlace::Right, RelativePlace::RightBelow}, // sx = +1
    };
    return table[sx + 1][sy + 1];
}

double Distance(RealPoint p, RealPoint q) { return std::hypot(double(q.x) - p.x, double(q.y) - p.y); }

RealPoint Midpoint(RealPoint p, RealPoint q)
{
    return RealPoint(static_cast<float>((double(p.x) + q.x) / 2), static_cast<float>((double(p.y) + q.y) / 2));
}

IntPoint Midpoint(IntPoint p, IntPoint q)
{
    // Halves of odd sums are rounded by Round: the X values 1 and 2 give 1.5, which becomes 2.
    return IntPoint{Round((double(p.x) + q.x) / 2), Round((double(p.y) + q.y) / 2)};
}

RealPoint PointToward(RealPoint p, RealPoint q, double d)
{
    const double a = Radians(Direction(p, q));
    // The sine is subtracted because a positive angle points up the screen, toward smaller Y.
    return RealPoint(static_cast<float>(p.x + d * std::cos(a)), static_cast<float>(p.y - d * std::sin(a)));
}

IntPoint PointToward(IntPoint p, IntPoint q, double d)
{
    const double a = Radians(Direction(p, q));
    return IntPoint{Round(p.x + d * std::cos(a)), Round(p.y - d * std::sin(a))};
}

RealPoint RotateAbout(RealPoint p, RealPoint o, double angle)
{
    const double x = double(p.x) - o.x;
    const double y = double(p.y) - o.y;
    const double a = Radians(angle);
    const double c = std::cos(a);
    const double s = std::sin(a);
    // The usual rotation with the sine terms mirrored for Y down: (1,0) about the origin by 90
    // gives (0,-1), which is up on the screen.
    return Round4Point(o.x + x * c + y * s, o.y - x * s + y * c);
}

RealPoint PolarFrom(RealPoint o, RealPoint p, RealPoint q, double angle, double d)
{
    const double b = Radians(NormalisedAngle(Direction(p, q) + angle));
    return RealPoint(static_cast<float>(o.x + d * std::cos(b)), static_cast<float>(o.y - d * std::sin(b)));
}

double VertexAngle(RealPoint p, RealPoint v, RealPoint q)
{
    // The product is 0 when either side has no length, which yields the -1 result.
    const double lengths = Distance(p, v) * Distance(v, q);
    if (lengths == 0)
        return -1;
    // m is the turn from the incoming direction l to the outgoing direction, kept in (0, 360] when
    // l > 180. Only its side of 0 and 180 is used: it picks whether the unsigned turn t is
    // subtracted from or added to 180.
    const double l = Direction(p, v);
    double m;
    if (l > 180) {
        m = 360 - l + Direction(v, q);
        if (m > 360)
            m -= 360;
    } else {
        m = Direction(v, q) - l;
    }
    const double dot = (double(v.x) - p.x) * (double(q.x) - v.x) + (double(v.y) - p.y) * (double(q.y) - v.y);
    // Collinear sides can push the quotient a hair beyond 1, where arccos has no value.
    const double t = std::acos(std::clamp(dot / lengths, -1.0, 1.0)) * DegreesPerRadian;
    // With P (0,0), V (10,0) and Q (10,10): l is 0 and m is 270. The dot product is 0, so t is 90
    // and the result is 180 - 90 = 90, the corner of a clockwise rectangle.
    return (m <= 0 || m >= 180) ? 180 - t : 180 + t;
}

double ArcAwareAngle(RealPoint p, RealPoint v, RealPoint q, double rThis, double rPrev, RealPoint cThis,
                     RealPoint cPrev)
{
    // Two straight sides give the plain vertex angle.
    if (rThis == 0 && rPrev == 0)
        return VertexAngle(p, v, q);
    // For an arc side, the arc's centre stands in for the neighbouring point, and TangentPart
    // turns the angle to the radius into the angle to the tangent. A straight side adds 0.
    const double thisPart = rThis > 0 ? TangentPart(VertexAngle(p, v, cThis)) : 0;
    const double prevPart = rPrev > 0 ? TangentPart(VertexAngle(cPrev, v, q)) : 0;
    return thisPart + prevPart;
}

RealPoint ArcCentre(RealPoint s, RealPoint e, double r)
{
    if (r == 0)
        return RealPoint(0, 0);
    // Equal ends give no chord direction, so the centre is put r units along -X from E.
    if (s == e)
        return Round4Point(e.x - r, e.y);
    const double dx = double(e.x) - s.x;
    const double dy = double(e.y) - s.y;
    const double chord = std::hypot(dx, dy);
    // square is negative when the chord is longer than the diameter. h is then 0 and the centre is
    // the chord's midpoint. From (0,0) to (10,0) with r 13: square is 169 - 25 = 144, h is 12, and
    // the normal is (0,1), giving the centre (5,12).
    const double square = r * r - (chord / 2) * (chord / 2);
    const double h = square < 0 ? 0 : std::sqrt(square);
    // The right-hand normal of the travel direction on a screen whose Y grows downwards.
    const double nx = -dy / chord;
    const double ny = dx / chord;
    return Round4Point((double(s.x) + e.x) / 2 + h * nx, (double(s.y) + e.y) / 2 + h * ny);
}

bool OnArc(RealPoint s, RealPoint e, RealPoint c, RealPoint x, double r)
{
    // The sign of cross says which side of the chord X lies on. Multiplying by r flips the
    // accepted side for a negative radius. The distance test allows 0.5 units.
    const double cross = (double(x.x) - s.x) * (double(e.y) - s.y) - (double(x.y) - s.y) * (double(e.x) - s.x);
    return std::fabs(Distance(c, x) - r) <= 0.5 && cross * r >= 0;
}

double ArcRise(double r, double c)
{
    if (c <= 0)
        return 0;
    // Rise is r - sqrt(r² - (c/2)²): r 5 over chord 8 gives 5 - 3 = 2. square < 0 means the chord
    // exceeds the diameter.
    const double square = r * r - (c / 2) * (c / 2);
    if (square < 0)
        return 0;
    return RoundTo(r - std::sqrt(square), 8);
}

double ArcRadius(double h, double c)
{
    if (h <= 0 || c <= 0)
        return 0;
    // The inverse of ArcRise: rise 2 over chord 8 gives (16 + 4) / 4 = 5.
    return RoundTo(((c / 2) * (c / 2) + h * h) / (2 * h), 8);
}

IntPoint AddPoints(IntPoint a, IntPoint b)
{
    // The sums are formed in 64 bits so an overflow of the 32-bit coordinates can be seen before
    // narrowing.
    const std::int64_t x = std::int64_t(a.x) + b.x;
    const std::int64_t y = std::int64_t(a.y) + b.y;
    const auto fits = [](std::int64_t v) {
        return v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max();
    };
    if (!fits(x) || !fits(y))
        throw Error(QStringLiteral("Переполнение при сложении координат (%1, %2) + (%3, %4)")
                        .arg(a.x).arg(a.y).arg(b.x).arg(b.y));
    return IntPoint{static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)};
}

RealPoint ToRealPoint(IntPoint p) { return RealPoint(p); }

IntPoint ToIntPoint(RealPoint p) { return IntPoint{Round(p.x), Round(p.y)}; }

// Each product is rounded: (3,-5) with factor 0.5 gives 1.5 and -2.5, which round to 2 and -3.
IntPoint ScalePoint(IntPoint p, double factor) { return IntPoint{Round(p.x * factor), Round(p.y * factor)}; }

} // namespace zxf
