/*
 * Computes what the fitting dialog's drop-down lists offer. Component lists go through a
 * ComponentFilter, which ComponentFilterFor builds from the sash's context and ComponentChoices
 * applies over the catalog's set table, adding the engine's fit test for the main set. The other
 * lists (fitting systems, striker systems, cover colours and parameter codes) each read one
 * catalog table into key and text entries. All results keep the table's order.
 */
#include "ui/orders/FittingChoiceLists.h"

#include "catalog/CatalogLookups.h"
#include "catalog/CatalogSnapshot.h"
#include "engine/FittingEngine.h"

namespace zxf {

namespace {

// Sub-groups of the main sets by layout and shown sash: a single sash takes the plain sets;
// of a pair, the main sash the main sets (11 left, 21 right) and the other sash the sets made
// for the partner of that main one (22-24 right of a left main, 12-14 left of a right main).
QList<int> mainSetSubGroups(const ComponentListContext &c)
{
    switch (c.SashLayout) {
    // One value is repeated to fill the three slots. For example, layout 0 with the right sash
    // shown gives 22, 23 and 24. A layout other than 0 or 1 gives 0, 0, 0, so only sub-group 0
    // passes Accepts.
    case 0: return c.RightSash ? QList<int>{22, 23, 24} : QList<int>{11, 11, 11};
    case 1: return c.RightSash ? QList<int>{21, 21, 21} : QList<int>{12, 13, 14};
    default: return {0, 0, 0};
    }
}

QList<int> lockGroups(const ComponentListContext &c)
{
    // Handle groups 33 and 34 each keep only one of 43 and 44. Any other handle gets the door list
    // or the window list.
    if (c.HandleGroup == 33)
        return {41, 43, 42};
    if (c.HandleGroup == 34)
        return {41, 44, 42};
    return c.Door ? QList<int>{41, 43, 44, 42} : QList<int>{40, 42};
}

} // namespace

bool ComponentFilter::Accepts(const ComplectRow &row) const
{
    // Use must be 1 and the group must be listed. An empty SubGroups list admits any sub-group.
    if (row.Use != 1 || !Groups.contains(row.Group))
        return false;
    if (!SubGroups.isEmpty() && !SubGroups.contains(row.SubGroup))
        return false;
    // A row with material 0 passes any material. An empty optional admits every row.
    if (Material && row.Material != *Material && row.Material != 0)
        return false;
    // For example, system 1234 gives the slots 1234, 1200 and 0, so rows of the system, of its
    // family and of common group 0 pass.
    return row.CommonGrp == CommonGroups[0] || row.CommonGrp == CommonGroups[1] || row.CommonGrp == CommonGroups[2];
}

ComponentFilter ComponentFilterFor(FittingComponent component, const ComponentListContext &context)
{
    ComponentFilter filter;
    filter.CommonGroups = {context.CommonGrp, CommonGroupBase(context.CommonGrp), 0};
    // A context material of 0 still sets the optional, so only rows with material 0 pass.
    filter.Material = context.Material;
    const bool door = context.Door;
    switch (component) {
    case FittingComponent::Complect:
        filter.Groups = {door ? 11 : 10, 12};
        filter.SubGroups = mainSetSubGroups(context);
        filter.MustFitSash = true;
        break;
    case FittingComponent::Handle: filter.Groups = door ? QList<int>{31, 33, 34, 32} : QList<int>{30, 32}; break;
    case FittingComponent::Hinges: filter.Groups = {door ? 21 : 20, 22}; break;
    case FittingComponent::Lock: filter.Groups = lockGroups(context); break;
    case FittingComponent::Cylinder: filter.Groups = {45}; break;
    case FittingComponent::Closer: filter.Groups = {50}; break;
    case FittingComponent::Latches:
        filter.Groups = {46};
        filter.Material.reset(); // latches are offered for every material
        break;
    }
    return filter;
}

std::vector<const ComplectRow *> ComponentChoices(const CatalogSnapshot &catalog, const ComponentFilter &filter,
                                                  const TzxfFittingEngine &engine, const TzxfFlugel &sash)
{
    std::vector<const ComplectRow *> rows;
    for (const ComplectRow &row : catalog.complects())
        if (filter.Accepts(row) && (!filter.MustFitSash || engine.ComplectFitsSash(sash, row.ID)))
            rows.push_back(&row);
    return rows;
}

QList<ChoiceEntry> FittingSystemChoices(const CatalogSnapshot &catalog)
{
    QList<ChoiceEntry> entries;
    for (const SystemRow &row : catalog.systems())
        if (row.Group == 1 && row.Use == 1)
            entries << ChoiceEntry{row.ID, row.Name};
    return entries;
}

QList<ChoiceEntry> StrikerSystemChoices(const CatalogSnapshot &catalog, const QString &furnSys)
{
    QList<ChoiceEntry> entries;
    // No system means no family, so the list is empty.
    if (furnSys.isEmpty())
        return entries;
    // For example, system key "1234" is compared as "1200". A key that is not a number converts to
    // 0 and is compared as "0".
    const QString family = QString::number(CommonGroupBase(furnSys.toInt()));
    for (const StrikerSystemRow &row : catalog.strikerSystems())
        if (row.FurnSysID == family)
            entries << ChoiceEntry{row.SchlSysID, row.Name};
    return entries;
}

QList<ChoiceEntry> CoverColorChoices(const CatalogSnapshot &catalog, const QString &furnSys)
{
    QList<ChoiceEntry> entries;
    for (const SystemColorRow &row : catalog.colorsOfSystem(furnSys))
        entries << ChoiceEntry{row.ID, GetColorName(catalog, row.ID)};
    return entries;
}

QList<ChoiceEntry> ParamChoices(const CatalogSnapshot &catalog, int hundred)
{
    QList<ChoiceEntry> entries;
    for (const ParamRow &row : catalog.params())
        if (row.ID >= hundred && row.ID < hundred + 100)
            entries << ChoiceEntry{QString::number(row.ID), row.Name};
    return entries;
}

} // namespace zxf
