#include "NumericRules.h"

#include "Error.h"

#include <QString>

#include <cmath>
#include <cstdint>
#include <limits>

namespace zxf {

namespace {

[[noreturn]] void RaiseOutOfRange(double x)
{
    throw Error(QStringLiteral("Число %1 вне допустимого диапазона целых чисел").arg(x, 0, 'g', 17));
}

int CheckedInt(double integral, double original)
{
    if (!(integral >= std::numeric_limits<int>::min() && integral <= std::numeric_limits<int>::max()))
        RaiseOutOfRange(original);
    return static_cast<int>(integral);
}

// x rounded to four decimals, as a signed count of ten-thousandths: whole part and fraction
// then come out exactly, without the binary noise a double fraction would carry.
std::int64_t TenThousandths(double x)
{
    const double scaled = std::round(std::fabs(x) * 1e4);
    // Anything beyond the 32-bit range fails later anyway; stop before the count overflows.
    if (!(scaled < 1e15))
        RaiseOutOfRange(x);
    const auto count = static_cast<std::int64_t>(scaled);
    return x < 0 ? -count : count;
}

} // namespace

int Round(double x) { return CheckedInt(std::round(x), x); }

double RoundTo(double x, int decimals)
{
    const double factor = std::pow(10.0, decimals);
    const double rounded = std::round(std::fabs(x) * factor) / factor;
    return x < 0 ? -rounded : rounded;
}

int ToTenths(double mm) { return Round(mm * 10.0); }

int FromTenths(double tenths) { return Round(tenths / 10.0); }

float TenthsToMm(double tenths) { return static_cast<float>(tenths / 10.0); }

int CeilTol(double x)
{
    if (x == 0)
        return 0;
    const std::int64_t count = TenThousandths(x);
    const std::int64_t whole = count / 10000; // towards zero, as the integer part
    return CheckedInt(static_cast<double>(count % 10000 >= 1 ? whole + 1 : whole), x);
}

int FloorTol(double x)
{
    if (x == 0)
        return 0;
    const std::int64_t count = TenThousandths(x);
    const std::int64_t whole = count / 10000;
    return CheckedInt(static_cast<double>(count % 10000 <= -1 ? whole - 1 : whole), x);
}

double Round4(double x)
{
    if (x == 0)
        return 0;
    const double whole = std::trunc(x);
    return whole + RoundTo(x - whole, 4);
}

bool LessBy(double a, double b) { return b - a >= 0.01; }

} // namespace zxf
