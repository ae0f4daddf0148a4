#pragma once

#include <cstdint>

namespace zxf {

// Plane geometry of contours: X to the right, Y downwards (screen convention), angles in
// degrees counter-clockwise as seen on the screen ("up" is 90, "down" is 270).

// A contour vertex in tenths of a millimetre, or a screen coordinate.
struct IntPoint
{
    std::int32_t x = 0;
    std::int32_t y = 0;

    friend constexpr bool operator==(IntPoint, IntPoint) = default;
};

// An intermediate point (arc centre, candidate point, text anchor); 32-bit floats as stored.
// Integer points convert implicitly, so every real-point operation takes them too.
struct RealPoint
{
    float x = 0;
    float y = 0;

    constexpr RealPoint() = default;
    constexpr RealPoint(float px, float py) : x(px), y(py) {}
    constexpr RealPoint(IntPoint p) : x(static_cast<float>(p.x)), y(static_cast<float>(p.y)) {}

    friend constexpr bool operator==(RealPoint, RealPoint) = default;
};

// Where Q lies seen from P.
enum class RelativePlace {
    Same = 0,
    RightAbove = 1,
    Right = 2,
    RightBelow = 3,
    Below = 4,
    LeftBelow = 5,
    Left = 6,
    LeftAbove = 7,
    Above = 8,
};

// Direction of Q seen from P, in [0, 360); 0 for the same point.
double Direction(RealPoint p, RealPoint q);
RelativePlace RelativePosition(RealPoint p, RealPoint q);
double Distance(RealPoint p, RealPoint q);
RealPoint Midpoint(RealPoint p, RealPoint q);
IntPoint Midpoint(IntPoint p, IntPoint q); // coordinates rounded half away from zero
// The point at distance d from P towards Q (along +X when P and Q coincide).
RealPoint PointToward(RealPoint p, RealPoint q, double d);
IntPoint PointToward(IntPoint p, IntPoint q, double d);
// P rotated about O by angle degrees, counter-clockwise on the screen; coordinates Round4'ed.
RealPoint RotateAbout(RealPoint p, RealPoint o, double angle);
// The point at distance d from O in the direction of P to Q turned by angle.
RealPoint PolarFrom(RealPoint o, RealPoint p, RealPoint q, double angle, double d);
// Angle at V of the path P, V, Q: the inner angle for a contour run clockwise on the screen
// (90 at the corners of a rectangle); -1 when a side has no length.
double VertexAngle(RealPoint p, RealPoint v, RealPoint q);
// The vertex angle where the side ending at V or the side starting at V may be an arc of
// radius rPrev / rThis about cPrev / cThis (0 for a straight side).
double ArcAwareAngle(RealPoint p, RealPoint v, RealPoint q, double rThis, double rPrev, RealPoint cThis,
                     RealPoint cPrev);
// Centre of the arc of radius r from S to E, on the right of the travel direction as seen on
// the screen, so the arc bulges to the left (outwards on a clockwise contour). (0, 0) for r 0.
RealPoint ArcCentre(RealPoint s, RealPoint e, double r);
// X lies on the arc from S to E about C with radius r (within half a unit), on its bulging side.
bool OnArc(RealPoint s, RealPoint e, RealPoint c, RealPoint x, double r);
// Rise of the arc of radius r over chord c, and the radius for rise h over chord c; 0 when
// there is no such arc; 8 decimals.
double ArcRise(double r, double c);
double ArcRadius(double h, double c);

// Sum of two integer points; raises zxf::Error when a coordinate overflows.
IntPoint AddPoints(IntPoint a, IntPoint b);
RealPoint ToRealPoint(IntPoint p);
IntPoint ToIntPoint(RealPoint p); // coordinates rounded half away from zero
// Each coordinate multiplied by factor and rounded half away from zero (model to screen).
IntPoint ScalePoint(IntPoint p, double factor);

} // namespace zxf
