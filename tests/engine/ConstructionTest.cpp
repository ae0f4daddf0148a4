/*
 * Tests TzxfConstruction and its sashes (TzxfFlugel): a new position's defaults, and how SetShape
 * turns a shape record into a contour of points and sides for each figure. It also covers rebate
 * sizes, including contours spanning the whole 32-bit range, the kind of arc a side's two radii
 * make, and the two-sash split. The rest covers refusal of sizes that overflow coordinates, handle
 * marks on a side, and formula evaluation. The model keeps coordinates in tenths of a millimetre,
 * with Y growing downward; sizes, side lengths and handle positions come back in millimetres.
 */
#include "ShapeRecords.h"
#include "engine/Construction.h"
#include "core/Error.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

using namespace zxf;

namespace {

// Copies each point's X and Y in contour order, so whole outlines compare with one EXPECT_EQ.
std::vector<IntPoint> points(const TzxfFlugel &sash)
{
    std::vector<IntPoint> result;
    for (const auto &p : sash.Points)
        result.push_back({p->X, p->Y});
    return result;
}

} // namespace

TEST(Construction, NewPositionIsAnIncludedSingleSashWindowWithEmptySashes)
{
    TzxfConstruction position;
    EXPECT_TRUE(position.Included);
    EXPECT_EQ(position.SashLayout, 2);
    EXPECT_EQ(position.ObjectType, 0);
    ASSERT_TRUE(position.Sash1 && position.Sash2);
    EXPECT_EQ(position.Sash1->PointCount(), 0);
    EXPECT_EQ(position.Sash2->SideCount(), 0);
    EXPECT_FALSE(position.Sash1->Composition);
    // Starting from -1 shows that GetSize actually wrote the zeros.
    std::int32_t w = -1, h = -1;
    position.GetSize(w, h);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
}

struct FigureCase
{
    int figure;
    std::vector<IntPoint> expected;
    // Index of the only side expected to carry Radius1; -1 when no side may.
    int arcSide; // from 0, -1 for none
};

TEST(Construction, FiguresBuildTheirOutlinesFromTheBottomLeftCorner)
{
    // B 900, H 2100, X 300 mm, radius 450 mm; tenths of a millimetre in the model.
    const FigureCase cases[] = {
        {0, {{0, 21000}, {0, 0}, {9000, 0}, {9000, 21000}}, 1},
        {3, {{0, 21000}, {0, 18000}, {9000, 0}, {9000, 21000}}, -1},
        {4, {{0, 21000}, {0, 0}, {9000, 18000}, {9000, 21000}}, -1},
        {5, {{0, 21000}, {9000, 0}, {9000, 21000}}, -1},
        {6, {{0, 21000}, {0, 0}, {9000, 21000}}, -1},
        {7, {{0, 21000}, {0, 3000}, {9000, 3000}, {9000, 21000}}, 1},
        {1, {{0, 21000}, {0, 0}, {9000, 0}, {9000, 21000}}, 1},
    };
    for (const FigureCase &c : cases) {
        SCOPED_TRACE(c.figure);
        TzxfConstruction position;
        position.SetShape(shape(c.figure, 900, 2100, 300, 0, 450), 201);
        const TzxfFlugel &sash = *position.Sash1;
        EXPECT_EQ(points(sash), c.expected);
        ASSERT_EQ(sash.SideCount(), int(c.expected.size()));
        EXPECT_EQ(sash.DornCode, 201);
        for (int i = 0; i < sash.SideCount(); ++i) {
            const TzxfLine &side = *sash.Sides[i];
            EXPECT_EQ(side.StartPoint, sash.Points[i].get());
            EXPECT_EQ(side.EndPoint, sash.Points[(i + 1) % sash.PointCount()].get());
            // The 450 mm radius is held as 4500 tenths; every other side has radius 0.
            EXPECT_EQ(side.Radius1, i == c.arcSide ? 4500.0f : 0.0f) << "side " << i;
        }
    }
}

TEST(Construction, RectangleRebateAndSides)
{
    TzxfConstruction position;
    position.SetShape(shape(0, 900, 2100), 0);
    const TzxfFlugel &sash = *position.Sash1;
    std::int32_t w = 0, h = 0;
    sash.RebateSize(w, h);
    EXPECT_EQ(w, 900);
    EXPECT_EQ(h, 2100);
    // Side 0 is the left side, its length the 2100 mm height; an index past the last side gives
    // -1.
    EXPECT_FLOAT_EQ(sash.SideLength(0), 2100);
    EXPECT_FLOAT_EQ(sash.SideLength(1), 900);
    EXPECT_EQ(sash.SideLength(4), -1);
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(sash.VertexAngle(i), 90, 1e-4) << i;
    EXPECT_FALSE(sash.Sides[1]->IsCircular());
}

// Points at opposite ends of the 32-bit range: the extent (4,294,967,295 tenths) exceeds it.
TEST(Construction, RebateOfAContourOverTheWholeCoordinateRange)
{
    constexpr std::int32_t Min = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t Max = std::numeric_limits<std::int32_t>::max();
    struct Case
    {
        std::vector<IntPoint> corners;
        std::int32_t width, height;
    };
    // Each extent is rounded to whole millimetres: 4,294,967,295 tenths gives 429,496,730 mm, and
    // 0 to Max (2,147,483,647) gives 214,748,365.
    const Case cases[] = {
        {{{Min, Max}, {Min, Min}, {Max, Min}, {Max, Max}}, 429496730, 429496730},
        {{{Min, 21000}, {Min, 0}, {Max, 0}, {Max, 21000}}, 429496730, 2100},
        {{{0, Max}, {0, Min}, {9000, Min}, {9000, Max}}, 900, 429496730},
        {{{0, Max}, {0, 0}, {Max, 0}, {Max, Max}}, 214748365, 214748365},
    };
    for (const Case &c : cases) {
        TzxfConstruction position;
        position.SashLayout = 0;
        // Both sashes get the same corners, so under layout 0 GetSize adds the two widths.
        for (TzxfFlugel *sash : {position.Sash1.get(), position.Sash2.get()}) {
            for (const IntPoint &corner : c.corners)
                sash->Points.push_back(std::make_unique<TzxfPoint>(corner.x, corner.y, sash));
        }
        std::int32_t w = 0, h = 0;
        position.Sash1->RebateSize(w, h);
        EXPECT_EQ(w, c.width) << c.corners[0].x;
        EXPECT_EQ(h, c.height) << c.corners[0].y;
        position.GetSize(w, h);
        EXPECT_EQ(w, 2 * c.width) << "two sashes side by side";
    }
}

TEST(Construction, SemicircularTopRaisesTheRebateByItsRise)
{
    TzxfConstruction position;
    position.SetShape(shape(7, 900, 2100, 300, 0, 450), 0);
    const TzxfLine &top = *position.Sash1->Sides[1];
    EXPECT_TRUE(top.IsCircular());
    EXPECT_TRUE(top.IsSemicircle());
    EXPECT_FALSE(top.IsSegmentArc());
    EXPECT_FALSE(top.IsElliptic());
    std::int32_t w = 0, h = 0;
    position.Sash1->RebateSize(w, h);
    EXPECT_EQ(w, 900);
    EXPECT_EQ(h, 2100 - 300 + 450); // the arc rises 450 mm above Y = 300 mm
}

TEST(Construction, ArcKindsOfASide)
{
    struct Case { double r1, r2; bool circular, semicircle, segment, elliptic; };
    // Equal radii of half the 900 mm width make a semicircle, equal larger radii a segment arc,
    // and unequal ones an ellipse. A zero Radius1 leaves the side straight whatever Radius2 is.
    const Case cases[] = {
        {0, 0, false, false, false, false},
        {450, 450, true, true, false, false},
        {600, 600, true, false, true, false},
        {600, 500, false, false, false, true},
        {0, 500, false, false, false, false},
    };
    for (const Case &c : cases) {
        // Encodes both radii in one trace value: r1 * 1000 + r2.
        SCOPED_TRACE(c.r1 * 1000 + c.r2);
        TzxfConstruction position;
        ShapeRecord s = shape(0, 900, 2100);
        s.Radius1 = c.r1;
        s.Radius2 = c.r2;
        position.SetShape(s, 0);
        const TzxfLine &top = *position.Sash1->Sides[1];
        EXPECT_EQ(top.IsCircular(), c.circular);
        EXPECT_EQ(top.IsSemicircle(), c.semicircle);
        EXPECT_EQ(top.IsSegmentArc(), c.segment);
        EXPECT_EQ(top.IsElliptic(), c.elliptic);
    }
}

TEST(Construction, TwoSashesStandSideBySide)
{
    TzxfConstruction position;
    position.SashLayout = 0;
    // Figure 2 with X 500: the first sash is 500 mm wide, the second takes the remaining 400. The
    // dorn code goes to both.
    position.SetShape(shape(2, 900, 2100, 500, 400), 205);
    EXPECT_EQ(points(*position.Sash1), (std::vector<IntPoint>{{0, 21000}, {0, 0}, {5000, 0}, {5000, 21000}}));
    EXPECT_EQ(points(*position.Sash2), (std::vector<IntPoint>{{5000, 21000}, {5000, 0}, {9000, 0}, {9000, 21000}}));
    EXPECT_EQ(position.Sash2->DornCode, 205);
    std::int32_t w = 0, h = 0;
    position.GetSize(w, h);
    EXPECT_EQ(w, 900);
    EXPECT_EQ(h, 2100);
    EXPECT_EQ(position.Sash1->Partner(), position.Sash2.get());
    EXPECT_EQ(position.Sash2->ActivePartner(), position.Sash1.get());
}

TEST(Construction, CoordinateOverflowRaisesAndKeepsTheContour)
{
    TzxfConstruction position;
    position.SetShape(shape(0, 900, 2100), 0);
    TzxfConstruction wide;
    wide.SashLayout = 0;
    // 300,000,000 mm is 3,000,000,000 tenths, beyond the int32 maximum, so SetShape raises.
    EXPECT_THROW(position.SetShape(shape(0, 300'000'000, 2100), 0), Error);
    // X and Y of 200,000,000 mm each add up to 4,000,000,000 tenths across the two sashes, again
    // out of range.
    EXPECT_THROW(wide.SetShape(shape(1, 0, 2100, 200'000'000, 200'000'000), 0), Error);
    // The failed call leaves the earlier 900 mm rectangle in place, and the fresh position stays
    // without points.
    EXPECT_EQ(position.Sash1->PointCount(), 4);
    EXPECT_EQ(position.Sash1->Points[2]->X, 9000);
    EXPECT_EQ(wide.Sash1->PointCount(), 0);
}

TEST(Construction, HandleMarkSitsOnTheSideFromItsStartOrEnd)
{
    TzxfConstruction position;
    position.SetShape(shape(0, 900, 2100), 0);
    TzxfLine &right = *position.Sash1->Sides[2]; // from (9000, 0) down to (9000, 21000)
    // A side not marked Handled ignores SetHandle.
    right.SetHandle(1050, false);
    EXPECT_EQ(right.HandlePos, 0) << "a side without the handle keeps no position";
    right.Handled = true;
    right.SetHandle(1000, false);
    EXPECT_EQ(right.HandlePos, 1000);
    // 1000 mm down from the top, 1 mm to the left of the travel direction (outside).
    EXPECT_EQ(right.HandlePoint, (IntPoint{9010, 10000}));
    // Measured from the end instead: 2100 - 1000 = 1100 mm from the top, with the mark turned to
    // the other side.
    right.SetHandle(1000, true);
    EXPECT_EQ(right.HandlePoint, (IntPoint{8990, 11000})); // turned the other way from the end
    EXPECT_EQ(position.Sash1->HandleSideIndex(), 2);
    EXPECT_EQ(position.Sash1->HandlePosition(), 1000);
}

TEST(Construction, FormulaVariablesAndSideFunctions)
{
    TzxfConstruction position;
    position.SashLayout = 1;
    // Figure 1 of 1300 by 2000 with X 800; the left sash, whose formulas are evaluated, is 800
    // wide. The handle is set on side 2 of the other sash.
    position.SetShape(shape(1, 1300, 2000, 800, 500), 0);
    TzxfFlugel &left = *position.Sash1;
    position.Sash2->Sides[2]->Handled = true;
    position.Sash2->Sides[2]->SetHandle(950, false);
    // Names match regardless of case. FL and FFL number sides from 1: FL(1) is the 2000 mm left
    // side and FL(2) the 800 mm top, and out-of-range indexes give 0. FGA(3) reads the other
    // sash's handle at 950. "div" divides whole numbers: 2000 div 3 = 666, and (800 - 24) div 2 +
    // 10 = 398.
    const struct { const char *formula; double value; } cases[] = {
        {"FB", 800},
        {"ffb + frb", 1600},
        {"FН", 2000}, // Cyrillic En
        {"fн - FRH", 0},
        {"FFН div 3", 666},
        {"FL(1)", 2000},
        {"ffl(2) / 2", 400},
        {"FL(0) + FL(5) + FFL(-1)", 0},
        {"FGA(3)", 950},
        {"FFGA(9)", 0},
        {"FG(3)", 0},
        {"(FB - 2*12) div 2 + 10", 398},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.formula);
        EXPECT_DOUBLE_EQ(left.EvalFormula(QString::fromUtf8(c.formula)), c.value);
    }
    // The Latin H is not a rebate variable: the formula names an unknown variable.
    try {
        left.EvalFormula(QStringLiteral("FH - 10"));
        FAIL() << "FH must be unknown";
    } catch (const Error &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("FH - 10"))) << e.message().toStdString();
    }
}

TEST(Construction, PartnerFunctionsGiveZeroOnASingleSash)
{
    TzxfConstruction position;
    position.SetShape(shape(0, 900, 2100), 0);
    // Under the default single-sash layout 2, FGA gives 0 even though the second sash has a
    // contour and a handle at 400.
    position.Sash2->BuildContour(0, 5000, 5000, 0, 0, 0, 0);
    position.Sash2->Sides[0]->Handled = true;
    position.Sash2->Sides[0]->SetHandle(400, false);
    EXPECT_EQ(position.Sash1->EvalFormula(QStringLiteral("FGA(1)")), 0);
}
