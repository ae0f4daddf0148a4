#pragma once

#include <QLocale>
#include <QString>

namespace zxf {

class Money;

// The number and date formats of everything the program shows, whatever the system locale:
// decimal comma, a (non-breaking) blank between thousands, dates "dd.MM.yyyy" (DateTime).
// Money follows the amount with a blank and its currency symbol (a single blank unless an
// order sets its currency); a negative amount carries its minus in front.
const QLocale &ProgramLocale();
QChar DecimalSeparator(); // ','

QString FormatNumber(double value, int decimals);
QString FormatMoney(const Money &amount, int decimals = 2, const QString &symbol = QStringLiteral(" "));

} // namespace zxf
