#include "ShapeRecords.h"
#include "engine/Construction.h"
#include "engine/SizeGrid.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <vector>

using namespace zxf;

namespace {

// Rows as lists of chains, each chain its marks along the row's axis (mm).
using Rows = std::vector<std::vector<std::vector<int>>>;

Rows rowsOf(const std::vector<TzxfSizing> &rows)
{
    Rows result;
    for (const TzxfSizing &row : rows) {
        auto &chains = result.emplace_back();
        for (int c = 0; c < row.Count(); ++c) {
            auto &marks = chains.emplace_back();
            for (int i = 0; i < row.Chain(c).Count(); ++i)
                marks.push_back(row.Chain(c).At(i));
        }
    }
    return result;
}

// A position shaped as the position dialog would; figure 1 and 2 are the two-sash layouts.
std::unique_ptr<TzxfConstruction> position(const ShapeRecord &figure)
{
    auto p = std::make_unique<TzxfConstruction>();
    p->SashLayout = figure.Figure == 1 ? 1 : figure.Figure == 2 ? 0 : 2;
    p->SetShape(figure, 201);
    return p;
}

TzxfSizePointList chain(SizeAxis axis, std::initializer_list<int> marks)
{
    TzxfSizePointList list(axis);
    for (int m : marks)
        list.AddAt(m);
    return list;
}

// A painter on a small 96-dpi image with the font the reference images use.
class GridCanvas
{
public:
    GridCanvas()
        : m_image(64, 64, QImage::Format_ARGB32_Premultiplied)
        , painter(&m_image)
    {
        painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 8));
    }

private:
    QImage m_image;

public:
    QPainter painter;
};

} // namespace

TEST(SizePointList, KeepsMarksUniqueAndAscendingInInsertionOrderOfEqualPlaces)
{
    TzxfSizePointList list(SizeAxis::Horizontal);
    EXPECT_TRUE(list.Add({900, 0}));
    EXPECT_TRUE(list.Add({0, 0}));
    EXPECT_TRUE(list.Add({400, 0}));
    EXPECT_FALSE(list.Add({400, 0}));
    // Equal along the axis but not in both coordinates: kept, after the first.
    EXPECT_TRUE(list.Add({400, 7}));
    ASSERT_EQ(list.Count(), 4);
    EXPECT_EQ(list.Mark(0), (TzxfSizePoint{0, 0}));
    EXPECT_EQ(list.Mark(1), (TzxfSizePoint{400, 0}));
    EXPECT_EQ(list.Mark(2), (TzxfSizePoint{400, 7}));
    EXPECT_EQ(list.Mark(3), (TzxfSizePoint{900, 0}));

    TzxfSizePointList vertical(SizeAxis::Vertical);
    vertical.AddAt(1400);
    vertical.AddAt(0);
    EXPECT_EQ(vertical.Mark(0), (TzxfSizePoint{0, 0}));
    EXPECT_EQ(vertical.Mark(1), (TzxfSizePoint{0, 1400}));
}

TEST(Sizing, PlacesAChainOnlyWhereItOverlapsNothingTouchingAllowed)
{
    struct Case
    {
        std::initializer_list<int> chain;
        bool placed;
        std::vector<std::vector<int>> row;
    };
    const Case cases[] = {
        {{0, 100}, true, {{0, 100}, {100, 300}, {500, 700}}},
        {{300, 400, 500}, true, {{100, 300}, {300, 400, 500}, {500, 700}}},
        {{700, 900}, true, {{100, 300}, {500, 700}, {700, 900}}},
        {{350, 450}, true, {{100, 300}, {350, 450}, {500, 700}}},
        {{0, 150}, false, {{100, 300}, {500, 700}}},
        {{250, 550}, false, {{100, 300}, {500, 700}}},
        {{650, 900}, false, {{100, 300}, {500, 700}}},
    };
    for (const Case &c : cases) {
        TzxfSizing row(0);
        ASSERT_TRUE(row.TryPlace(chain(SizeAxis::Horizontal, {100, 300})));
        ASSERT_TRUE(row.TryPlace(chain(SizeAxis::Horizontal, {500, 700})));
        const TzxfSizePointList candidate = chain(SizeAxis::Horizontal, c.chain);
        SCOPED_TRACE(candidate.First());
        EXPECT_EQ(row.TryPlace(candidate), c.placed);
        EXPECT_EQ(rowsOf({row}), Rows{c.row});
    }
}

struct GridCase
{
    const char *name;
    ShapeRecord figure;
    SizeGridOptions options;
    Rows horizontal;
    Rows vertical;
};

TEST(SizeGrid, CollectsTheChainsOfEachFigureIntoRows)
{
    const GridCase cases[] = {
        // The sash's own chains equal the overall ones and are dropped.
        {"rectangle", shape(0, 900, 1400), AllSizeGridOptions, {{{0, 900}}}, {{{0, 1400}}}},
        // Top falling to the left: the left side ends at H - X; the full height overlaps that
        // chain and takes a second row.
        {"trapezoid 3", shape(3, 900, 1400, 1000), AllSizeGridOptions, {{{0, 900}}}, {{{0, 400, 1400}}, {{0, 1400}}}},
        {"trapezoid 4", shape(4, 900, 1400, 1000), AllSizeGridOptions, {{{0, 900}}}, {{{0, 400, 1400}}, {{0, 1400}}}},
        // Without edge-free the upright left side comes first with the full height.
        {"trapezoid 4, sides",
         shape(4, 900, 1400, 1000),
         SizeGridOption::Sides,
         {{{0, 900}}},
         {{{0, 1400}}, {{0, 400, 1400}}}},
        // The arch's rise above its straight sides.
        {"arch", shape(7, 900, 1400, 450, 0, 450), AllSizeGridOptions, {{{0, 900}}}, {{{0, 450, 1400}}, {{0, 1400}}}},
        {"segment arch",
         shape(7, 1200, 1400, 200, 0, 1000),
         AllSizeGridOptions,
         {{{0, 1200}}},
         {{{0, 200, 1400}}, {{0, 1400}}}},
        // Both sashes side by side in one row, the whole width below them.
        {"stulp pair",
         shape(2, 1400, 1500, 700, 700),
         AllSizeGridOptions,
         {{{0, 700}, {700, 1400}}, {{0, 1400}}},
         {{{0, 1500}}}},
        {"unequal pair",
         shape(1, 1500, 1500, 600, 900),
         AllSizeGridOptions,
         {{{0, 600}, {600, 1500}}, {{0, 1500}}},
         {{{0, 1500}}}},
        // Overall alone still measures each sash; sides are left out.
        {"stulp pair, overall",
         shape(2, 1400, 1500, 700, 700),
         SizeGridOption::Overall,
         {{{0, 700}, {700, 1400}}, {{0, 1400}}},
         {{{0, 1500}}}},
        {"triangle 5", shape(5, 900, 1200), AllSizeGridOptions, {{{0, 900}}}, {{{0, 1200}}}},
        // The fitting dialog's preview: no rows.
        {"no options", shape(3, 900, 1400, 1000), SizeGridOptions(), {}, {}},
    };
    for (const GridCase &c : cases) {
        SCOPED_TRACE(c.name);
        GridCanvas canvas;
        const auto p = position(c.figure);
        TzxfSizeGrid grid(canvas.painter);
        grid.Build(*p, c.options);
        EXPECT_EQ(rowsOf(grid.HorizontalRows()), c.horizontal);
        EXPECT_EQ(rowsOf(grid.VerticalRows()), c.vertical);
        for (const TzxfSizing &row : grid.HorizontalRows())
            EXPECT_EQ(row.Angle, 0);
        for (const TzxfSizing &row : grid.VerticalRows())
            EXPECT_EQ(row.Angle, 90);
    }
}

TEST(SizeGrid, AnArchRisingAboveItsFigureIsMeasuredFromItsTop)
{
    // X 300 under a semicircle of radius 450: the arch's top lies 150 mm above the figure's
    // origin; the overall height is measured from there and equals the sash's own chain.
    GridCanvas canvas;
    const auto p = position(shape(7, 900, 2100, 300, 0, 450));
    TzxfSizeGrid grid(canvas.painter);
    grid.Build(*p, AllSizeGridOptions);
    EXPECT_EQ(grid.Origin(), QPoint(0, -150));
    EXPECT_EQ(grid.Size(), QSize(900, 2250));
    EXPECT_EQ(rowsOf(grid.VerticalRows()), (Rows{{{-150, 300, 2100}}, {{-150, 2100}}}));
}

TEST(SizeGrid, ReservesOneTextLineAndTwoPixelsPerRow)
{
    GridCanvas canvas;
    const auto p = position(shape(3, 900, 1400, 1000));
    TzxfSizeGrid grid(canvas.painter);
    const double rowHeight = QFontMetricsF(canvas.painter.font(), canvas.painter.device()).height() + 2;
    EXPECT_DOUBLE_EQ(grid.RowHeight(), rowHeight);
    grid.Build(*p, AllSizeGridOptions);
    EXPECT_DOUBLE_EQ(grid.RowsHeight(), rowHeight);
    EXPECT_DOUBLE_EQ(grid.RowsWidth(), 2 * rowHeight);
    grid.Build(*p, SizeGridOptions());
    EXPECT_EQ(grid.RowsHeight(), 0);
    EXPECT_EQ(grid.RowsWidth(), 0);
}

TEST(SizeGrid, BuildsTheChainsOfOneSash)
{
    GridCanvas canvas;
    const auto p = position(shape(2, 1400, 1500, 700, 700));
    TzxfSizeGrid grid(canvas.painter);
    grid.Build(*p->Sash2, AllSizeGridOptions);
    EXPECT_EQ(grid.Origin(), QPoint(700, 0));
    EXPECT_EQ(grid.Size(), QSize(700, 1500));
    EXPECT_EQ(rowsOf(grid.HorizontalRows()), (Rows{{{700, 1400}}}));
    EXPECT_EQ(rowsOf(grid.VerticalRows()), (Rows{{{0, 1500}}}));
}

TEST(SizeGrid, LabelsWholeMillimetresWithoutAndFractionsWithOneDecimalAfterAComma)
{
    const std::pair<double, const char *> cases[] = {
        {900, "900"}, {1400, "1400"}, {12.5, "12,5"}, {1400.7, "1400,7"}, {0, "0"},
    };
    for (const auto &[value, text] : cases)
        EXPECT_EQ(TzxfSizeGrid::Label(value), QString::fromLatin1(text)) << value;
}
