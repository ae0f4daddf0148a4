#include "Money.h"

#include "Error.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zxf {

namespace {

constexpr std::int64_t Scale = 10000;

[[noreturn]] void RaiseOverflow()
{
    throw Error(QStringLiteral("Переполнение денежной величины"));
}

// Rounds a count of ten-thousandths to an integer, ties to the even neighbour.
//
// Most decimal halves have no exact binary form: 0.00005 is stored as a double a hair above
// 5e-5, and rates or quantities held as 32-bit floats carry noise around 1e-7 of their size.
// A scaled value whose fraction is one half when rounded to six decimals (within 5e-7 of
// a ten-thousandth) therefore counts as a tie. Products are formed in long double, which
// holds every 64-bit count exactly where the platform offers it.
std::int64_t RoundScaled(long double scaled)
{
    if (!std::isfinite(scaled))
        RaiseOverflow();
    const long double below = std::floor(scaled);
    const long double millionths = std::round((scaled - below) * 1e6L);
    long double rounded;
    if (millionths == 500000)
        rounded = std::fmod(below, 2.0L) == 0 ? below : below + 1;
    else
        rounded = millionths > 500000 ? below + 1 : below;
    // 2^63 is exact in every floating type; the valid range is [-2^63, 2^63).
    if (!(rounded >= -0x1p63L && rounded < 0x1p63L))
        RaiseOverflow();
    return static_cast<std::int64_t>(rounded);
}

std::int64_t CheckedAdd(std::int64_t a, std::int64_t b)
{
    if ((b > 0 && a > std::numeric_limits<std::int64_t>::max() - b)
        || (b < 0 && a < std::numeric_limits<std::int64_t>::min() - b))
        RaiseOverflow();
    return a + b;
}

// A magnitude of ten-thousandths times factor plus addend, refused above limit.
std::uint64_t ScaleMagnitude(std::uint64_t magnitude, std::uint64_t factor, std::uint64_t addend, std::uint64_t limit)
{
    if (magnitude > (limit - addend) / factor)
        RaiseOverflow();
    return magnitude * factor + addend;
}

// The magnitude divided by a power of ten, ties to the even quotient.
std::uint64_t DivideTiesToEven(std::uint64_t magnitude, std::uint64_t divisor)
{
    if (divisor == 1)
        return magnitude;
    const std::uint64_t quotient = magnitude / divisor;
    const std::uint64_t remainder = magnitude % divisor;
    const std::uint64_t half = divisor / 2;
    if (remainder > half || (remainder == half && quotient % 2 == 1))
        return quotient + 1;
    return quotient;
}

[[noreturn]] void RaiseNotAMoney(const QString &text)
{
    throw Error(QStringLiteral("\"%1\" не является денежной величиной").arg(text));
}

} // namespace

Money Money::fromDouble(double value) { return fromRaw(RoundScaled(static_cast<long double>(value) * Scale)); }

// Read digit by digit so that no binary rounding enters: digits past the fourth decimal
// round the last one, ties to even.
Money Money::fromString(const QString &text)
{
    QString compact = text;
    compact.remove(QLatin1Char(' ')).remove(QChar(0x00A0)); // thousands separators
    qsizetype i = 0;
    bool negative = false;
    if (i < compact.size() && (compact.at(i) == QLatin1Char('-') || compact.at(i) == QLatin1Char('+')))
        negative = compact.at(i++) == QLatin1Char('-');

    // The magnitude is gathered unsigned: the most negative count has no positive twin.
    const std::uint64_t limit = negative ? std::uint64_t(1) << 63 : (std::uint64_t(1) << 63) - 1;
    std::uint64_t whole = 0;
    int digits = 0;
    for (; i < compact.size() && compact.at(i).isDigit(); ++i, ++digits)
        whole = ScaleMagnitude(whole, 10, std::uint64_t(compact.at(i).digitValue()), limit / Scale);

    std::uint64_t fraction = 0;
    int fractionDigits = 0;
    int roundingDigit = 0; // the fifth decimal
    bool beyondRoundingDigit = false;
    if (i < compact.size() && (compact.at(i) == QLatin1Char('.') || compact.at(i) == QLatin1Char(','))) {
        for (++i; i < compact.size() && compact.at(i).isDigit(); ++i, ++digits, ++fractionDigits) {
            const int digit = compact.at(i).digitValue();
            if (fractionDigits < 4)
                fraction = fraction * 10 + digit;
            else if (fractionDigits == 4)
                roundingDigit = digit;
            else if (digit != 0)
                beyondRoundingDigit = true;
        }
    }
    if (digits == 0 || i != compact.size())
        RaiseNotAMoney(text);
    for (int d = fractionDigits; d < 4; ++d)
        fraction *= 10;

    std::uint64_t magnitude = ScaleMagnitude(whole, Scale, fraction, limit);
    const bool tie = roundingDigit == 5 && !beyondRoundingDigit;
    if (roundingDigit > 5 || (roundingDigit == 5 && beyondRoundingDigit) || (tie && magnitude % 2 == 1))
        magnitude = ScaleMagnitude(magnitude, 1, 1, limit);
    return fromRaw(negative ? std::int64_t(0 - magnitude) : std::int64_t(magnitude));
}

QString Money::toString(int decimals) const
{
    decimals = std::max(decimals, 0);
    const int kept = std::min(decimals, 4);
    std::uint64_t divisor = 1;
    for (int d = kept; d < 4; ++d)
        divisor *= 10;
    // The magnitude in unsigned arithmetic also holds the most negative count.
    const std::uint64_t magnitude = m_raw < 0 ? 0 - static_cast<std::uint64_t>(m_raw) : static_cast<std::uint64_t>(m_raw);
    const std::uint64_t units = DivideTiesToEven(magnitude, divisor);
    std::uint64_t unitsPerWhole = 1;
    for (int d = 0; d < kept; ++d)
        unitsPerWhole *= 10;

    QString result = QString::number(units / unitsPerWhole);
    if (decimals > 0) {
        result += QLatin1Char('.');
        if (kept > 0)
            result += QString::number(units % unitsPerWhole).rightJustified(kept, QLatin1Char('0'));
        result += QString(decimals - kept, QLatin1Char('0'));
    }
    if (m_raw < 0 && units != 0)
        result.prepend(QLatin1Char('-'));
    return result;
}

Money Money::operator+(Money o) const { return fromRaw(CheckedAdd(m_raw, o.m_raw)); }

Money Money::operator-(Money o) const
{
    if (o.m_raw == std::numeric_limits<std::int64_t>::min()) {
        if (m_raw >= 0)
            RaiseOverflow();
        return fromRaw(m_raw - o.m_raw);
    }
    return fromRaw(CheckedAdd(m_raw, -o.m_raw));
}

Money Money::operator-() const
{
    if (m_raw == std::numeric_limits<std::int64_t>::min())
        RaiseOverflow();
    return fromRaw(-m_raw);
}

Money Money::operator*(double factor) const
{
    return fromRaw(RoundScaled(static_cast<long double>(m_raw) * factor));
}

Money Money::operator/(double divisor) const
{
    if (divisor == 0)
        throw Error(QStringLiteral("Деление денежной величины на ноль"));
    return fromRaw(RoundScaled(static_cast<long double>(m_raw) / divisor));
}

} // namespace zxf
