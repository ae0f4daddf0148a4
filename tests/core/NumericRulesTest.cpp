/*
 * Checks the number helpers. Round turns a double into a 32-bit integer with halves going away
 * from zero, and throws Error outside that range. The tenths helpers convert to and from tenths.
 * RoundTo rounds to a given number of decimals. CeilTol and FloorTol first round to four decimals
 * and throw when the result does not fit an int. Round4 rounds to four decimals, and LessBy
 * compares with a margin.
 */
#include "core/Error.h"
#include "core/NumericRules.h"

#include <gtest/gtest.h>

#include <limits>

using namespace zxf;

namespace {

TEST(NumericRulesTest, RoundGoesHalfAwayFromZero)
{
    struct Case
    {
        double x;
        int expected;
    };
    // 2147483647.4 still rounds to the int maximum, but 2147483647.5 would round one past it and
    // throws in the next test.
    const Case cases[] = {
        {0.5, 1}, {-0.5, -1}, {1.5, 2}, {2.5, 3}, {-2.5, -3}, {2.4999, 2}, {-2.4999, -2},
        {0.0, 0}, {2147483647.4, 2147483647}, {-2147483648.4, -2147483647 - 1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Round(c.x), c.expected) << c.x;
}

TEST(NumericRulesTest, RoundOutsideThe32BitRangeRaises)
{
    const double bad[] = {2147483647.5, -2147483648.5, 1e12, std::numeric_limits<double>::quiet_NaN(),
                          std::numeric_limits<double>::infinity()};
    for (double x : bad)
        EXPECT_THROW(Round(x), Error) << x;
}

TEST(NumericRulesTest, UnitConversions)
{
    EXPECT_EQ(ToTenths(900), 9000);
    EXPECT_EQ(ToTenths(12.35), 124); // 123.5 away from zero
    EXPECT_EQ(ToTenths(-0.05), -1);
    EXPECT_EQ(FromTenths(9005), 901);
    EXPECT_EQ(FromTenths(-9005), -901);
    // 9004.9 tenths is 900.49, which gives 900.
    EXPECT_EQ(FromTenths(9004.9), 900);
    EXPECT_FLOAT_EQ(TenthsToMm(9005), 900.5f);
    EXPECT_FLOAT_EQ(TenthsToMm(-3), -0.3f);
}

TEST(NumericRulesTest, RoundToKeepsTheSignOutside)
{
    EXPECT_DOUBLE_EQ(RoundTo(1.23456789012, 8), 1.23456789);
    EXPECT_DOUBLE_EQ(RoundTo(-2.00005, 4), -2.0001);
    EXPECT_DOUBLE_EQ(RoundTo(2.5, 0), 3);
    EXPECT_DOUBLE_EQ(RoundTo(-2.5, 0), -3);
}

TEST(NumericRulesTest, CeilAndFloorIgnoreNoiseBelowATenThousandth)
{
    struct Case
    {
        double x;
        int ceil, floor;
    };
    // Each value is first rounded to four decimals. -2.0002 stays below -2, so the ceiling is -2
    // and the floor -3. 8999.99999 becomes 9000.0000, so both give 9000.
    const Case cases[] = {
        {0.0, 0, 0},
        {2.0, 2, 2},
        {2.00004, 2, 2},   // rounds to 2.0000
        {2.00005, 3, 2},   // rounds to 2.0001
        {2.0001, 3, 2},    // a double just below 0.0001 of fraction still counts
        {2.0002, 3, 2},
        {2.99996, 3, 3},
        {2.9999, 3, 2},
        {-2.00004, -2, -2},
        {-2.0002, -2, -3},
        {-2.5, -2, -3},
        {-0.00004, 0, 0},
        {8999.99999, 9000, 9000},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(CeilTol(c.x), c.ceil) << c.x;
        EXPECT_EQ(FloorTol(c.x), c.floor) << c.x;
    }
    // 3e9 and -1e300 lie outside the int range.
    EXPECT_THROW(CeilTol(3e9), Error);
    EXPECT_THROW(FloorTol(-1e300), Error);
}

TEST(NumericRulesTest, Round4RoundsTheFractionOnly)
{
    EXPECT_DOUBLE_EQ(Round4(0), 0);
    EXPECT_DOUBLE_EQ(Round4(1234.56789), 1234.5679);
    EXPECT_DOUBLE_EQ(Round4(-1234.56789), -1234.5679);
    EXPECT_DOUBLE_EQ(Round4(4999.99999), 5000);
    EXPECT_DOUBLE_EQ(Round4(1e-9), 0);
}

TEST(NumericRulesTest, LessByNeedsAHundredth)
{
    // Needs b ahead of a by the margin: 0.02 ahead counts, 0.005 ahead and equal values do not.
    EXPECT_TRUE(LessBy(1.0, 1.02));
    EXPECT_TRUE(LessBy(-0.5, 0.5));
    EXPECT_FALSE(LessBy(1.0, 1.005));
    EXPECT_FALSE(LessBy(1.0, 1.0));
    EXPECT_FALSE(LessBy(2.0, 1.0));
}

} // namespace
