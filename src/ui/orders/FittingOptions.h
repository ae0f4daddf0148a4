#pragma once

#include "ui/orders/FittingChoiceLists.h"

#include <QString>
#include <QStringList>
#include <array>
#include <vector>

namespace zxf {

class CatalogSnapshot;

// One option of a component: a property group of "SysProp.DB" (values of one decade of IDs)
// that the component's property key lists in "FrnProp.db", with the value chosen.
struct OptionLine
{
    int Section = 0; // the component (FittingComponent), 0-6
    int Group = 0;   // ID div 10 x 10 of the group's values
    QString Caption; // GroupName
    QStringList Values;
    int Current = 0; // index into Values
};

// The property keys of the seven components (0 where none is chosen), in section order.
using SectionKeys = std::array<int, FittingComponentCount>;

// The options of the components: for each value row of a key, in the catalog's order, a new
// line starts where the group (or section) changes; the (last) row marked Default is the line's value,
// else its first. A key shared by several components counts for the last of them; key 0 has
// no options.
std::vector<OptionLine> BuildOptionLines(const CatalogSnapshot &catalog, const SectionKeys &keys);

// Selects the stored values ("s=ID" lines) in the lines of their section and group, where the
// line offers the value's name.
void ApplyOptionValues(std::vector<OptionLine> &lines, const QStringList &properties, const CatalogSnapshot &catalog);

// The "s=ID" lines of the chosen values: the ID is that of the first "SysProp.DB" row from
// the group on (below group + 1000) that carries the value's name.
QStringList CollectOptionValues(const std::vector<OptionLine> &lines, const CatalogSnapshot &catalog);

} // namespace zxf
