/*
 * Tests DateTime, a count of days in which the whole part picks the date, with day 0 falling on
 * 30.12.1899, and the fraction gives the time of day. Each fixed case is converted to text and
 * parsed back, and also round-tripped through QDateTime and QDate. Further tests cover rounding to
 * the millisecond, counts before the base day, the agreement of now() and today(), and the
 * handling of bad text and invalid values.
 */
#include "core/DateTime.h"
#include "core/Error.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace zxf;

namespace {

// Each case pairs a day count with its calendar text and is checked in both directions.
struct Case
{
    double days;
    const char *text; // "dd.MM.yyyy hh:mm:ss"
};

// The fixed points of the day count, including the days before its base.
const Case cases[] = {
    {0.0, "30.12.1899 00:00:00"},
    {1.0, "31.12.1899 00:00:00"},
    {2.0, "01.01.1900 00:00:00"},
    {0.25, "30.12.1899 06:00:00"},
    {-1.0, "29.12.1899 00:00:00"},
    {-1.25, "29.12.1899 06:00:00"},
    {-2.75, "28.12.1899 18:00:00"},
    {43825.0, "26.12.2019 00:00:00"},
    {43825.5, "26.12.2019 12:00:00"},
    {45657.0 + 86399.0 / 86400.0, "31.12.2024 23:59:59"},
};

TEST(DateTimeTest, DayCountsMatchTheCalendar)
{
    for (const auto &c : cases) {
        EXPECT_EQ(DateTime(c.days).toDateTimeString(), QString::fromUtf8(c.text)) << c.days;
        // Parsing back only needs to land within 1e-9 days, well under one millisecond, which is
        // about 1.16e-8 days.
        EXPECT_NEAR(DateTime::fromString(QString::fromUtf8(c.text)).days(), c.days, 1e-9) << c.text;
    }
}

TEST(DateTimeTest, RoundTripsThroughQtTypes)
{
    for (const auto &c : cases) {
        const DateTime value(c.days);
        EXPECT_NEAR(DateTime::fromQDateTime(value.toQDateTime()).days(), c.days, 1e-9) << c.days;
        EXPECT_EQ(DateTime::fromQDate(value.toQDate()).toDateString(), value.toDateString()) << c.days;
    }
    EXPECT_EQ(DateTime::fromQDate(QDate(1899, 12, 30)).days(), 0.0);
    // Dates far before the base, which give large negative counts, still keep their calendar day.
    EXPECT_EQ(DateTime::fromQDate(QDate(1800, 1, 1)).toDateString(), QStringLiteral("01.01.1800"));
}

TEST(DateTimeTest, MidnightAndRoundingToTheMillisecond)
{
    const QDateTime midnight(QDate(2019, 12, 26), QTime(0, 0));
    EXPECT_EQ(DateTime::fromQDateTime(midnight).days(), 43825.0);
    // A hair before midnight rounds to the next day, not to 24:00 of this one.
    EXPECT_EQ(DateTime(43825.0 - 1e-10).toDateTimeString(), QStringLiteral("26.12.2019 00:00:00"));
    // -2.0 + 1e-10 is -1.9999999999. Its whole part -1 gives 29.12.1899, and its fraction
    // .9999999999 is the time of day, which rounds up to the next midnight, 30.12.1899.
    EXPECT_EQ(DateTime(-2.0 + 1e-10).toQDateTime(), QDateTime(QDate(1899, 12, 30), QTime(0, 0)));
    // 0.4 ms past noon rounds down, so the time is exactly 12:00:00.000.
    EXPECT_EQ(DateTime(0.5 + 0.4 / 86400000).toQDateTime().time(), QTime(12, 0));
}

TEST(DateTimeTest, NegativeFractionIsStillTheTimeOfDay)
{
    // Before the base day the same moment has one form only; -0.25 and 0.25 coincide.
    EXPECT_EQ(DateTime(-0.25).toDateTimeString(), DateTime(0.25).toDateTimeString());
    // 06:00 on 29.12.1899 gives whole part -1 for the date and .25 for the time, written together
    // as -1.25.
    EXPECT_EQ(DateTime::fromQDateTime(QDateTime(QDate(1899, 12, 29), QTime(6, 0))).days(), -1.25);
}

TEST(DateTimeTest, TodayAndNowAgree)
{
    const DateTime now = DateTime::now();
    const DateTime today = DateTime::today();
    EXPECT_GE(now.days(), today.days());
    EXPECT_LT(now.days() - today.days(), 1.0 + 1e-6);
    // today() carries no time of day, so its count is a whole number.
    EXPECT_EQ(today.days(), std::trunc(today.days()));
}

TEST(DateTimeTest, BadTextAndInvalidValues)
{
    const char *bad[] = {"", "31.02.2019", "2019-12-26", "26.12.2019 25:00:00", "26.12.2019 x"};
    for (const char *text : bad)
        EXPECT_THROW(DateTime::fromString(QString::fromUtf8(text)), Error) << text;
    // Invalid Qt values give the base day count 0 rather than an error.
    EXPECT_EQ(DateTime::fromQDateTime(QDateTime()).days(), 0.0);
    EXPECT_EQ(DateTime::fromQDate(QDate()).days(), 0.0);
    // A NaN or out-of-range count gives an invalid or empty result rather than throwing.
    EXPECT_FALSE(DateTime(std::numeric_limits<double>::quiet_NaN()).toQDateTime().isValid());
    EXPECT_TRUE(DateTime(1e300).toDateString().isEmpty());
}

} // namespace
