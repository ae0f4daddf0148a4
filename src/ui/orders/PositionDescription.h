#pragma once

#include <QStringList>

namespace zxf {

class CatalogSnapshot;
class TzxfConstruction;

// The lines the order window shows under a position's sketch: its systems, colour, rebate,
// backsets, stulp and opening type by their catalog names, then the complects of each sash.
QStringList PositionDescription(const CatalogSnapshot &catalog, const TzxfConstruction &position);

} // namespace zxf
