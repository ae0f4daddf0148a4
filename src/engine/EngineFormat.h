#pragma once

#include <QChar>
#include <QString>

namespace zxf {

// A number with a fixed count of decimals (0 to 4), rounded half away from zero as the
// program's number format does: with "." inside article filter texts, with the program's
// decimal comma inside messages.
QString FormatFixed(double value, int decimals, QChar decimalSeparator);
inline QString FormatFilterNumber(double value, int decimals)
{
    return FormatFixed(value, decimals, QLatin1Char('.'));
}
inline QString FormatMessageNumber(double value, int decimals)
{
    return FormatFixed(value, decimals, QLatin1Char(','));
}
// The value the filter text shows for a number, read back (what the filter compares with).
double FilterValue(double value, int decimals);

} // namespace zxf
