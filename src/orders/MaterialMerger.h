#pragma once

#include "MaterialList.h"

#include <QHash>

namespace zxf {

class TzxfConstruction;

// Merges the material lines of positions into one list: a code seen before adds its quantity
// times the position's count to the first line with that code (the prices of that line stay),
// a new code appends a copy with its quantity times the count. The list keeps first-seen order.
class MaterialMerger
{
public:
    explicit MaterialMerger(TzxfMatList &target);

    // Sash1, then Sash2.
    void addPosition(const TzxfConstruction &position);

private:
    void addLine(const TzxfMatListItem &line, float count);

    TzxfMatList &m_target;
    QHash<QString, std::size_t> m_index; // first line of each code
};

} // namespace zxf
