#pragma once

#include <QString>
#include <cstdint>

namespace zxf {

// An amount of money: a signed 64-bit count of ten-thousandths. Sums are exact; products
// and conversions from floating point round to the nearest ten-thousandth, ties to even.
class Money
{
public:
    constexpr Money() = default;
    static constexpr Money fromRaw(std::int64_t tenThousandths) { Money m; m.m_raw = tenThousandths; return m; }
    static Money fromDouble(double value);
    // Parses "123.45", "-0.5", "123,45" (either decimal separator); raises zxf::Error when not a number.
    static Money fromString(const QString &text);

    constexpr std::int64_t raw() const { return m_raw; }
    double toDouble() const { return static_cast<double>(m_raw) / 10000.0; }
    // "123.4500": four decimals (or the given count, rounded ties to even), "." as separator.
    QString toString(int decimals = 4) const;

    Money operator+(Money o) const;
    Money operator-(Money o) const;
    Money operator-() const; // raises zxf::Error for the one count without a negative
    Money &operator+=(Money o) { return *this = *this + o; }
    Money &operator-=(Money o) { return *this = *this - o; }
    // Product with a factor (count, rate, coefficient), rounded to a ten-thousandth, ties to even.
    Money operator*(double factor) const;
    Money operator/(double divisor) const;

    friend constexpr bool operator==(Money a, Money b) { return a.m_raw == b.m_raw; }
    friend constexpr auto operator<=>(Money a, Money b) { return a.m_raw <=> b.m_raw; }

private:
    std::int64_t m_raw = 0;
};

} // namespace zxf
