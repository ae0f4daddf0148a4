#pragma once

#include <QString>

namespace zxf {

// Order file versions are dates written day.month.year; their key is
// year x 365 + month x 31 + day. Raises zxf::Error when a part is not a whole number.
int VersionKey(const QString &version);

// Versions at which the position record changed.
namespace PositionVersions {
inline constexpr int V10_12_2009 = 2009 * 365 + 12 * 31 + 10; // four codes instead of two texts
inline constexpr int V06_10_2015 = 2015 * 365 + 10 * 31 + 6;  // fitting lines with a trace
inline constexpr int V03_03_2019 = 2019 * 365 + 3 * 31 + 3;   // fitting lines with a note
inline constexpr int V23_07_2019 = 2019 * 365 + 7 * 31 + 23;  // dorn code per sash
inline constexpr int V26_12_2019 = 2019 * 365 + 12 * 31 + 26; // side, reserved, complect per line
} // namespace PositionVersions

} // namespace zxf
