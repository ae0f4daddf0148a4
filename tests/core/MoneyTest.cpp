/*
 * Checks Money, an amount held as a signed 64-bit count of ten-thousandths, where raw 10000 is one
 * unit. It covers conversion from doubles and text, and arithmetic whose results round half to
 * even. It also checks that any sum, difference, product, negation or conversion that leaves the
 * 64-bit range throws Error, and that toString rounds to the number of decimals asked for.
 */
#include "core/Error.h"
#include "core/Money.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

using namespace zxf;

namespace {

// A double to convert, with the raw count expected from it.
struct DoubleCase
{
    double value;
    std::int64_t raw;
};

TEST(MoneyTest, FromDoubleRoundsTiesToEvenOnBothSides)
{
    // A value exactly halfway between counts goes to the even one. 0.00005 is 0.5 counts and gives
    // 0, 0.00015 is 1.5 and gives 2, 0.00025 is 2.5 and gives 2. In the same way 1.23455, which is
    // 12345.5 counts, gives 12346. The decimal the literal spells decides, not its binary error.
    const DoubleCase cases[] = {
        {0.00005, 0},     // stored a hair above the half, still a tie
        {0.00015, 2},     // stored a hair below the half, still a tie
        {0.00025, 2},
        {0.00035, 4},
        {-0.00005, 0},
        {-0.00015, -2},
        {-0.00025, -2},
        {1.23455, 12346},
        {1.23465, 12346},
        {2.50005, 25000},
        {0.000051, 1},    // above the half: no tie
        {0.000049, 0},
        {-0.000051, -1},
        {123456789.12345, 1234567891234},
        {0.1 + 0.2, 3000},
        {0, 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Money::fromDouble(c.value).raw(), c.raw) << c.value;
}

TEST(MoneyTest, ProductsRoundToATenThousandthTiesToEven)
{
    struct Case
    {
        std::int64_t raw;
        double factor;
        std::int64_t expected;
    };
    // raw times factor is rounded to a whole count, halves to even: 3 × 0.5 = 1.5 gives 2, 5 × 0.5
    // = 2.5 gives 2, and 10001 × 0.5 = 5000.5 gives 5000.
    const Case cases[] = {
        {1, 0.5, 0},
        {3, 0.5, 2},
        {5, 0.5, 2},
        {-3, 0.5, -2},
        {10001, 0.5, 5000},
        {10, 0.05f, 0},      // a single-precision rate: its noise does not break the tie
        {30, 0.05f, 2},
        {123450, 0.2f, 24690},
        {19900, 3, 59700},
        {12345, 1.1, 13580}, // 13579.5 -> even
        {10000, 1.0 / 3.0, 3333},
    };
    for (const auto &c : cases)
        EXPECT_EQ((Money::fromRaw(c.raw) * c.factor).raw(), c.expected) << c.raw << " * " << c.factor;

    // Division rounds the same way. 10000 / 3 = 3333.3 gives 3333, 5 / 2 = 2.5 gives 2, 7 / 2 =
    // 3.5 gives 4, and dividing by zero throws.
    EXPECT_EQ((Money::fromRaw(10000) / 3).raw(), 3333);
    EXPECT_EQ((Money::fromRaw(5) / 2).raw(), 2);
    EXPECT_EQ((Money::fromRaw(7) / 2).raw(), 4);
    EXPECT_THROW(Money::fromRaw(7) / 0, Error);
}

TEST(MoneyTest, SumsAreExact)
{
    // A default Money is zero. Ten additions of 1000 counts make exactly 10000, with none of the
    // drift a double sum would have.
    Money total;
    for (int i = 0; i < 10; ++i)
        total += Money::fromDouble(0.1);
    EXPECT_EQ(total, Money::fromRaw(10000));
    EXPECT_EQ((Money::fromDouble(1.2345) - Money::fromDouble(0.2345)).raw(), 10000);
    EXPECT_EQ((-Money::fromRaw(5)).raw(), -5);
    EXPECT_LT(Money::fromRaw(-1), Money());
}

TEST(MoneyTest, OverflowRaises)
{
    const Money top = Money::fromRaw(std::numeric_limits<std::int64_t>::max());
    const Money bottom = Money::fromRaw(std::numeric_limits<std::int64_t>::min());
    EXPECT_THROW(top + Money::fromRaw(1), Error);
    EXPECT_THROW(bottom - Money::fromRaw(1), Error);
    EXPECT_THROW(Money::fromRaw(1) - bottom, Error);
    EXPECT_THROW(top * 2, Error);
    EXPECT_THROW(-bottom, Error);
    // 1e16 would be 1e20 counts, above the 64-bit top, while 9e14 becomes 9e18 counts and fits.
    EXPECT_THROW(Money::fromDouble(1e16), Error);
    EXPECT_THROW(Money::fromDouble(std::numeric_limits<double>::quiet_NaN()), Error);
    EXPECT_THROW(Money::fromDouble(std::numeric_limits<double>::infinity()), Error);
    EXPECT_EQ(Money::fromDouble(9e14).raw(), 9000000000000000000LL);
    // Adding and then taking 1 back at the bottom overflows at no step in between.
    EXPECT_EQ((bottom + Money::fromRaw(1) - Money::fromRaw(1)), bottom);
}

TEST(MoneyTest, FromStringReadsDecimalsExactly)
{
    struct Case
    {
        const char *text;
        std::int64_t raw;
    };
    // Either ',' or '.' marks the decimals, spaces inside the number are skipped, a sign may lead,
    // and either side of the point may be empty. Digits past the fourth decimal round half to even
    // on the exact text, so "0.000050001" is just over a half and gives 1.
    const Case cases[] = {
        {"123.45", 1234500},
        {"123,45", 1234500},
        {"-0.5", -5000},
        {" 1 234,5 ", 12345000},
        {"0.00005", 0},
        {"0.00015", 2},
        {"0.000050001", 1},
        {"-0.00025", -2},
        {"7", 70000},
        {".5", 5000},
        {"+3.", 30000},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Money::fromString(QString::fromUtf8(c.text)).raw(), c.raw) << c.text;

    // Refused: empty text, a bare sign, two points, letters, an exponent, and a number too big for
    // the count.
    const char *bad[] = {"", "-", "1.2.3", "12a", "1e5", "abc", "99999999999999999999"};
    for (const char *text : bad)
        EXPECT_THROW(Money::fromString(QString::fromUtf8(text)), Error) << text;
}

// Every count written as text reads back as the same count, the most negative one included,
// and a text one ten-thousandth beyond either end is refused.
TEST(MoneyTest, TextOfEveryCountReadsBack)
{
    constexpr std::int64_t Lowest = std::numeric_limits<std::int64_t>::min();
    constexpr std::int64_t Highest = std::numeric_limits<std::int64_t>::max();
    for (const std::int64_t raw : {Lowest, Lowest + 1, std::int64_t(-1), std::int64_t(0), std::int64_t(1), Highest - 1,
                                   Highest}) {
        const QString text = Money::fromRaw(raw).toString();
        EXPECT_EQ(Money::fromString(text).raw(), raw) << text.toStdString();
    }
    // This text is -9223372036854775807.5 counts. The tie goes to the even …808, which is the
    // lowest count.
    EXPECT_EQ(Money::fromString(QStringLiteral("-922337203685477.58075")).raw(), Lowest); // tie to the even count
    // "922337203685477.58075" ties to …808 in the same way, one past the top, so it is refused.
    for (const char *beyond : {"-922337203685477.5809", "922337203685477.5808", "922337203685477.58075",
                               "-922337203685478", "9223372036854775808"})
        EXPECT_THROW(Money::fromString(QString::fromUtf8(beyond)), Error) << beyond;
}

TEST(MoneyTest, ToStringKeepsTheDecimalsAsked)
{
    struct Case
    {
        std::int64_t raw;
        int decimals;
        const char *text;
    };
    // Rounds half to even at the asked precision. 1234550 is 123.455 and gives 123.46. -49 is
    // -0.0049, which rounds to zero and shows no minus. 15000 and 25000 are 1.5 and 2.5, and both
    // give 2.
    const Case cases[] = {
        {1234500, 4, "123.4500"},
        {1234550, 2, "123.46"}, // 123.455 -> even
        {1234450, 2, "123.44"},
        {-5000, 4, "-0.5000"},
        {-49, 2, "0.00"},       // no minus before a rounded zero
        {-51, 2, "-0.01"},
        {15000, 0, "2"},
        {25000, 0, "2"},
        {12345, 6, "1.234500"},
        {std::numeric_limits<std::int64_t>::min(), 4, "-922337203685477.5808"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Money::fromRaw(c.raw).toString(c.decimals), QString::fromUtf8(c.text)) << c.raw;
}

} // namespace
