#pragma once

#include <cstdint>

namespace zxf {

class TzxfFlugel;

// A vertex of a sash contour, in tenths of a millimetre (X right, Y down).
class TzxfPoint
{
public:
    TzxfPoint(std::int32_t x, std::int32_t y, TzxfFlugel *sash) : X(x), Y(y), Sash(sash) {}

    std::int32_t X = 0;
    std::int32_t Y = 0;
    TzxfFlugel *Sash = nullptr; // not owned
};

} // namespace zxf
