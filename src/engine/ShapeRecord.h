#pragma once

#include <cstdint>

namespace zxf {

// The figure record the position dialog hands to SetShape; lengths in millimetres.
struct ShapeRecord
{
    std::int32_t Width = 0;  // B
    std::int32_t Height = 0; // H
    int Figure = 0;
    std::int32_t SizeX = 0;  // X: a height on the contour, or the left sash's width
    std::int32_t SizeY = 0;  // Y: the right sash's width of a two-sash position
    double Radius1 = 0;
    double Radius2 = 0;
};

} // namespace zxf
