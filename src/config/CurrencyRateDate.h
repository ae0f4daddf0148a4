#pragma once

#include <QString>

namespace zxf {

// "Zorvex.lcu" in ServerDir (beside the program when ServerDir is empty): 8 bytes, one
// little-endian IEEE double holding the day (count since 30.12.1899, no time) on which the
// user last confirmed the currency rates.
QString CurrencyRateDateFilePath();
// The stored day; yesterday when the file is missing or cannot be read.
double ReadCurrencyRateDate();
// Creates or overwrites the file; false when it could not be written (callers ignore it).
bool WriteCurrencyRateDate(double day);
// True when the currency-rate dialog is due today.
bool CurrencyRatesDueToday();

} // namespace zxf
