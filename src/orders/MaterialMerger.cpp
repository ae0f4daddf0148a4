/*
 * Builds a merged material list in place. The constructor indexes the first line of each code
 * already in the target. Each added position passes its sash lines on: a code found in the index
 * adds to that line's quantity, and a new code appends a scaled copy and indexes it at its new
 * place.
 */
#include "MaterialMerger.h"

#include "engine/Construction.h"

namespace zxf {

MaterialMerger::MaterialMerger(TzxfMatList &target) : m_target(target)
{
    // QHash::insert replaces: walking backwards keeps the first line of every code.
    for (std::size_t i = m_target.size(); i-- > 0;)
        m_index.insert(m_target[i].Code, i);
}

void MaterialMerger::addPosition(const TzxfConstruction &position)
{
    const float count = float(position.Count);
    for (const TzxfFlugel *sash : {position.Sash1.get(), position.Sash2.get()})
        for (const TzxfMatListItem &line : sash->Materials)
            addLine(line, count);
}

void MaterialMerger::addLine(const TzxfMatListItem &line, float count)
{
    const auto found = m_index.constFind(line.Code);
    if (found != m_index.constEnd()) {
        m_target[*found].Quantity += line.Quantity * count;
        return;
    }
    TzxfMatListItem copy;
    CopyMatItem(copy, line);
    // For example, a line quantity of 2.5 in a position with count 3 gives a new line of 7.5.
    copy.Quantity = copy.Quantity * count;
    // The new line's index is taken before push_back, which is when it equals the list size.
    m_index.insert(copy.Code, m_target.size());
    m_target.push_back(std::move(copy));
}

} // namespace zxf
