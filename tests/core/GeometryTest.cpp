#include "core/Error.h"
#include "core/Geometry.h"

#include <gtest/gtest.h>

#include <limits>

using namespace zxf;

namespace {

// The contour of a 1000 x 1000 sash as the model builds it: from the bottom-left corner up,
// along the top, down the right side (clockwise on the screen).
const IntPoint BottomLeft{0, 1000};
const IntPoint TopLeft{0, 0};
const IntPoint TopRight{1000, 0};
const IntPoint BottomRight{1000, 1000};

TEST(GeometryTest, DirectionInEveryQuadrant)
{
    struct Case
    {
        RealPoint q;
        double expected;
    };
    const Case cases[] = {
        {{0, 0}, 0},    {{10, 0}, 0},     {{0, -10}, 90},   {{-10, 0}, 180},  {{0, 10}, 270},
        {{10, -10}, 45}, {{-10, -10}, 135}, {{-10, 10}, 225}, {{10, 10}, 315},
        {{10, -17.3205081f}, 60}, {{-10, 17.3205081f}, 240},
    };
    for (const auto &c : cases)
        EXPECT_NEAR(Direction(RealPoint(0, 0), c.q), c.expected, 1e-5) << c.q.x << ',' << c.q.y;
}

TEST(GeometryTest, RelativePositionCodes)
{
    const RealPoint p(5, 5);
    struct Case
    {
        RealPoint q;
        int code;
    };
    const Case cases[] = {
        {{9, 1}, 1}, {{9, 5}, 2}, {{9, 9}, 3}, {{5, 9}, 4}, {{1, 9}, 5},
        {{1, 5}, 6}, {{1, 1}, 7}, {{5, 1}, 8}, {{5, 5}, 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(static_cast<int>(RelativePosition(p, c.q)), c.code) << c.q.x << ',' << c.q.y;
}

TEST(GeometryTest, DistanceAndMidpoints)
{
    EXPECT_DOUBLE_EQ(Distance(RealPoint(0, 0), RealPoint(3, 4)), 5);
    EXPECT_EQ(Midpoint(RealPoint(1, 2), RealPoint(2, 5)), RealPoint(1.5f, 3.5f));
    EXPECT_EQ(Midpoint(IntPoint{1, 2}, IntPoint{2, 5}), (IntPoint{2, 4}));     // 1.5 and 3.5 away from zero
    EXPECT_EQ(Midpoint(IntPoint{-1, -2}, IntPoint{-2, -5}), (IntPoint{-2, -4}));
}

TEST(GeometryTest, PointTowardAndPolarFrom)
{
    const RealPoint step = PointToward(RealPoint(0, 0), RealPoint(0, -100), 10); // straight up
    EXPECT_NEAR(step.x, 0, 1e-5);
    EXPECT_NEAR(step.y, -10, 1e-5);
    EXPECT_EQ(PointToward(RealPoint(3, 3), RealPoint(3, 3), 2), RealPoint(5, 3)); // same point: along +X
    EXPECT_EQ(PointToward(IntPoint{0, 1000}, IntPoint{0, 0}, 555.5), (IntPoint{0, 445})); // 444.5 away from zero
    EXPECT_EQ(PointToward(IntPoint{0, 0}, IntPoint{100, 100}, 10), (IntPoint{7, 7}));

    // The handle mark: 10 tenths to the left of an upward side, 90 degrees from its direction.
    const RealPoint mark = PolarFrom(RealPoint(0, 500), RealPoint(0, 1000), RealPoint(0, 0), 90, 10);
    EXPECT_NEAR(mark.x, -10, 1e-5);
    EXPECT_NEAR(mark.y, 500, 1e-5);
    const RealPoint back = PolarFrom(RealPoint(0, 500), RealPoint(0, 1000), RealPoint(0, 0), -180, 10);
    EXPECT_NEAR(back.x, 0, 1e-5);
    EXPECT_NEAR(back.y, 510, 1e-5);
}

TEST(GeometryTest, RotateAboutIsCounterClockwiseOnScreen)
{
    const RealPoint r = RotateAbout(RealPoint(10, 0), RealPoint(0, 0), 90);
    EXPECT_EQ(r, RealPoint(0, -10)); // Round4 removes the cosine's noise
    EXPECT_EQ(RotateAbout(RealPoint(12, 5), RealPoint(2, 5), 180), RealPoint(-8, 5));
    const RealPoint apex = RotateAbout(RealPoint(0, 0), RealPoint(500, 0), -90);
    EXPECT_EQ(apex, RealPoint(500, -500));
}

TEST(GeometryTest, VertexAngleOfAClockwiseRectangle)
{
    struct Case
    {
        IntPoint p, v, q;
        double expected;
    };
    const Case cases[] = {
        {BottomLeft, TopLeft, TopRight, 90},
        {TopLeft, TopRight, BottomRight, 90},
        {TopRight, BottomRight, BottomLeft, 90},
        {BottomRight, BottomLeft, TopLeft, 90},
        {BottomLeft, TopLeft, TopLeft, -1},   // degenerate side
        {TopLeft, TopLeft, TopRight, -1},
        {TopLeft, TopRight, IntPoint{2000, 0}, 180}, // straight on
        // a reflex corner: the contour turns the other way
        {IntPoint{0, 1000}, IntPoint{0, 0}, IntPoint{-1000, 0}, 270},
        // a triangle corner of 45 degrees
        {IntPoint{1000, 1000}, IntPoint{0, 1000}, IntPoint{1000, 0}, 45},
    };
    for (const auto &c : cases)
        EXPECT_NEAR(VertexAngle(c.p, c.v, c.q), c.expected, 1e-4)
            << c.p.x << ',' << c.p.y << " " << c.v.x << ',' << c.v.y << " " << c.q.x << ',' << c.q.y;
}

TEST(GeometryTest, ArcAwareAngleAtTheFootOfASemicircle)
{
    // Left side up, then a semicircular top of radius 500 about (500, 0): the arc leaves the
    // corner straight upwards, so the angle between the two sides is 180.
    const RealPoint centre = ArcCentre(TopLeft, TopRight, 500);
    EXPECT_NEAR(ArcAwareAngle(BottomLeft, TopLeft, TopRight, 500, 0, centre, RealPoint()), 180, 1e-4);
    // And at the other end, from the arc down the right side.
    EXPECT_NEAR(ArcAwareAngle(TopLeft, TopRight, BottomRight, 0, 500, RealPoint(), centre), 180, 1e-4);
    // Both straight: the plain vertex angle.
    EXPECT_NEAR(ArcAwareAngle(BottomLeft, TopLeft, TopRight, 0, 0, RealPoint(), RealPoint()), 90, 1e-4);
}

TEST(GeometryTest, ArcCentreLiesRightOfTheTravelDirection)
{
    struct Case
    {
        RealPoint s, e;
        double r;
        RealPoint expected;
    };
    const Case cases[] = {
        {TopLeft, TopRight, 500, {500, 0}},           // radius of half the chord
        {TopLeft, TopRight, 400, {500, 0}},           // too small: the midpoint
        {TopLeft, TopRight, 1300, {500, 1200}},       // below a side run left to right
        {TopRight, TopLeft, 1300, {500, -1200}},      // above when run right to left
        {BottomLeft, TopLeft, 1300, {1200, 500}},     // running up: to the right
        {TopLeft, TopLeft, 250, {-250, 0}},           // one point: moved by -r along X
        {TopLeft, TopRight, 0, {0, 0}},
    };
    for (const auto &c : cases) {
        const RealPoint centre = ArcCentre(c.s, c.e, c.r);
        EXPECT_EQ(centre, c.expected) << c.s.x << ',' << c.s.y << " -> " << c.e.x << ',' << c.e.y << " r " << c.r;
    }
}

TEST(GeometryTest, OnArcOnlyOnTheBulgingSide)
{
    const RealPoint centre = ArcCentre(TopLeft, TopRight, 500);
    EXPECT_TRUE(OnArc(TopLeft, TopRight, centre, RealPoint(500, -500), 500));   // top of the arch
    EXPECT_TRUE(OnArc(TopLeft, TopRight, centre, RealPoint(500, -500.4f), 500)); // within half a unit
    EXPECT_FALSE(OnArc(TopLeft, TopRight, centre, RealPoint(500, -501), 500));
    EXPECT_FALSE(OnArc(TopLeft, TopRight, centre, RealPoint(500, 500), 500));   // the other half circle
    EXPECT_TRUE(OnArc(TopLeft, TopRight, centre, RealPoint(0, 0), 500));        // an end point
}

TEST(GeometryTest, ArcRiseAndRadius)
{
    EXPECT_DOUBLE_EQ(ArcRise(500, 1000), 500);
    EXPECT_DOUBLE_EQ(ArcRise(1300, 1000), 100);
    EXPECT_DOUBLE_EQ(ArcRise(400, 1000), 0); // r below half the chord
    EXPECT_DOUBLE_EQ(ArcRise(500, 0), 0);
    EXPECT_DOUBLE_EQ(ArcRise(500, -10), 0);
    EXPECT_DOUBLE_EQ(ArcRadius(100, 1000), 1300);
    EXPECT_DOUBLE_EQ(ArcRadius(500, 1000), 500);
    EXPECT_DOUBLE_EQ(ArcRadius(0, 1000), 0);
    EXPECT_DOUBLE_EQ(ArcRadius(100, 0), 0);
    EXPECT_DOUBLE_EQ(ArcRadius(-100, 1000), 0);
    EXPECT_DOUBLE_EQ(ArcRadius(300, 1000), 566.66666667); // eight decimals
    EXPECT_DOUBLE_EQ(ArcRise(ArcRadius(300, 1000), 1000), 300);
}

TEST(GeometryTest, IntegerPointHelpers)
{
    EXPECT_EQ(AddPoints(IntPoint{1, -2}, IntPoint{10, 20}), (IntPoint{11, 18}));
    const int max = std::numeric_limits<int>::max();
    const int min = std::numeric_limits<int>::min();
    EXPECT_EQ(AddPoints(IntPoint{max - 1, min + 1}, IntPoint{1, -1}), (IntPoint{max, min}));
    EXPECT_THROW(AddPoints(IntPoint{max, 0}, IntPoint{1, 0}), Error);
    EXPECT_THROW(AddPoints(IntPoint{0, min}, IntPoint{0, -1}), Error);

    EXPECT_EQ(ToRealPoint(IntPoint{3, -4}), RealPoint(3, -4));
    EXPECT_EQ(ToIntPoint(RealPoint(2.5f, -2.5f)), (IntPoint{3, -3}));
    EXPECT_EQ(ScalePoint(IntPoint{9005, 1000}, 0.1), (IntPoint{901, 100}));
    EXPECT_THROW(ToIntPoint(RealPoint(3e9f, 0)), Error);
}

} // namespace
