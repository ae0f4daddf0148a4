#pragma once

namespace zxf {

// The rounding rules of the system's length units. Lengths of a contour are integers in
// tenths of a millimetre; the engine works in millimetres.

// Half away from zero (2.5 gives 3, -2.5 gives -3); raises zxf::Error when the result does
// not fit a signed 32-bit integer.
int Round(double x);
// sign(x) * |x| rounded half up to the given number of decimals.
double RoundTo(double x, int decimals);
// Millimetres to tenths of a millimetre.
int ToTenths(double mm);
// Tenths of a millimetre to whole millimetres.
int FromTenths(double tenths);
// Tenths of a millimetre to millimetres without rounding.
float TenthsToMm(double tenths);
// Ceiling and floor that ignore noise below a ten-thousandth: 2.00004 counts as 2.
int CeilTol(double x);
int FloorTol(double x);
// Integer part plus the fraction rounded to 4 decimals; 0 stays 0.
double Round4(double x);
// a is less than b by the 0.01 tolerance used when extremes are collected.
bool LessBy(double a, double b);

} // namespace zxf
