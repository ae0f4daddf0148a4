#pragma once

namespace zxf {

class TzxfConstruction;

// The values of a position's contours that the geometry turns into whole tenths of a
// millimetre: the centre and both radii of an arc must be finite and lie within the 32-bit
// range of the contour points. Straight sides are not checked: older files carry whatever
// was in memory there. Raises zxf::Error naming the position, sash and side; every reader
// of order files and the build from JSON apply the same check.
void CheckContourLimits(const TzxfConstruction &position);

} // namespace zxf
