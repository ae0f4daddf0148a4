#pragma once

#include "core/Geometry.h"

#include <cstdint>

namespace zxf {

class TzxfFlugel;
class TzxfPoint;

// A side of a sash contour: straight, a circular arc (both radii equal) or an elliptic arc,
// with the roles the fitting gives it (axis, handle, hinges, drive).
class TzxfLine
{
public:
    explicit TzxfLine(TzxfFlugel *sash) : Sash(sash) {}

    float Radius1 = 0; // tenths of a millimetre; 0 for a straight side
    float Radius2 = 0;
    RealPoint Centre{};
    TzxfPoint *StartPoint = nullptr; // not owned
    TzxfPoint *EndPoint = nullptr;   // not owned
    bool IsAxis = false;
    std::int32_t ApexSide = -1;
    bool Handled = false;
    bool Banded = false;
    bool Drived = false;
    std::int32_t HandlePos = 0; // mm along the side
    IntPoint HandlePoint{};
    TzxfFlugel *Sash = nullptr; // not owned

    bool IsCircular() const;
    bool IsSemicircle() const;
    bool IsSegmentArc() const;
    bool IsElliptic() const;

    // Distance between the end points in tenths of a millimetre; -1 without both points.
    double ChordLength() const;
    void UpdateCentre();
    void SetHandle(std::int32_t position, bool fromEnd);
    // The roles a side loses with its sash's fitting.
    void ClearRoles();
};

} // namespace zxf
