#pragma once

#include "core/ExprValue.h"

#include <QString>

namespace zxf {

// Display formats of report fields, in the program's number and date style (decimal comma,
// a blank between thousands, Russian month names).
//
// A number pattern as plants know it from FormatFloat: "0" a digit always written, "#" a digit
// written when it matters, "." the decimal separator (printed as a comma), "," anywhere in the
// whole part groups thousands by blanks; text in quotes and any other characters before or after
// the digits are copied; up to three sections "positive;negative;zero" (a negative section is
// written without the minus). "#,##0.00" gives "1 234,50".
QString FormatReportFloat(const QString &pattern, double value);

// A date pattern as of FormatDateTime: d dd ddd dddd, m mm mmm mmmm (after h or hh: minutes),
// yy yyyy, h hh, n nn (minutes), s ss; quoted text is copied. days counts from 30 December 1899,
// the fraction being the time of day.
QString FormatReportDateTime(const QString &pattern, double days);

// A field's value as printed: format empty gives numbers in their shortest form with a decimal
// comma and texts as they are; a date pattern (it has d, m or y and neither "0" nor "#")
// formats a date given as a number of days or as a text "dd.mm.yyyy"; any other pattern formats
// a number or a text that reads as one. A value the pattern does not fit is printed unformatted.
QString FormatReportValue(const ExprValue &value, const QString &format);

bool IsReportDatePattern(const QString &pattern);

} // namespace zxf
