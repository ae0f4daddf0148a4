/*
 * Formats and rounds numbers to 0 to 4 decimals by scaling to whole units, rounding and scaling
 * back, so a filter text and the value read back from it come from the same rounding.
 */
#include "EngineFormat.h"

#include <cmath>

namespace zxf {

namespace {

constexpr double Scale[] = {1.0, 10.0, 100.0, 1000.0, 10000.0};

double roundedUnits(double value, int decimals)
{
    return std::round(value * Scale[decimals]); // std::round: half away from zero
}

} // namespace

QString FormatFixed(double value, int decimals, QChar decimalSeparator)
{
    if (!std::isfinite(value) || decimals < 0 || decimals > 4)
        return QString::number(value, 'f', decimals < 0 ? 0 : decimals);
    const double units = roundedUnits(value, decimals);
    // A result that rounds to zero is printed as 0.0, so -0.004 at 2 decimals, whose units are -0,
    // shows as "0.00" and not "-0.00".
    QString text = QString::number(units == 0 ? 0.0 : units / Scale[decimals], 'f', decimals);
    if (decimalSeparator != QLatin1Char('.'))
        text.replace(QLatin1Char('.'), decimalSeparator);
    return text;
}

double FilterValue(double value, int decimals)
{
    if (!std::isfinite(value) || decimals < 0 || decimals > 4)
        return value;
    return roundedUnits(value, decimals) / Scale[decimals];
}

} // namespace zxf
