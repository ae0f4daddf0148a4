#pragma once

#include <QFlags>

namespace zxf {

// Which dimension rows a drawn position gets: the construction's overall width and height, a
// chain per sash side, and sides whose both ends lie on the sash's outer edges left out. The
// order window and the reports take all three; the fitting dialog's preview none.
enum class SizeGridOption { Overall = 0x1, Sides = 0x2, EdgeFree = 0x4 };
Q_DECLARE_FLAGS(SizeGridOptions, SizeGridOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(SizeGridOptions)

inline constexpr SizeGridOptions AllSizeGridOptions{SizeGridOption::Overall, SizeGridOption::Sides,
                                                    SizeGridOption::EdgeFree};

} // namespace zxf
