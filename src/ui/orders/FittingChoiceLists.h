#pragma once

#include <QList>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace zxf {

class CatalogSnapshot;
struct ComplectRow;
class TzxfFittingEngine;
class TzxfFlugel;

// The seven components of a sash, numbered as their option sections.
enum class FittingComponent { Complect, Handle, Hinges, Lock, Cylinder, Closer, Latches };
inline constexpr int FittingComponentCount = 7;

// One entry of a drop-down list of the fitting dialog: the key stored and the text shown.
struct ChoiceEntry
{
    QString Key;
    QString Text;

    friend bool operator==(const ChoiceEntry &, const ChoiceEntry &) = default;
};

// What narrows the component lists: the fitting system, the order's material, door or window,
// which sash of which layout the lists are for, and the group of the chosen handle.
struct ComponentListContext
{
    int CommonGrp = 0;
    int Material = 0;
    bool Door = false;
    std::uint8_t SashLayout = 2; // as TzxfConstruction::SashLayout
    bool RightSash = false;      // the right sash's choices are shown
    int HandleGroup = 0;
};

// Which rows of "FrnComp.DB" one component list offers: a common group of the three, a group
// of the list, a sub-group of the list (any when there are none), Use 1 and the order's
// material or 0 (any when there is no material condition). The main set must in addition fit
// the sash (the engine's complect fit test).
struct ComponentFilter
{
    std::array<int, 3> CommonGroups{};
    QList<int> Groups;
    QList<int> SubGroups;
    std::optional<int> Material;
    bool MustFitSash = false;

    bool Accepts(const ComplectRow &row) const;
};

// The system's common group with its last two digits zeroed: the family of systems.
inline int CommonGroupBase(int commonGrp) { return commonGrp / 100 * 100; }

ComponentFilter ComponentFilterFor(FittingComponent component, const ComponentListContext &context);

// The rows the filter accepts, in the table's order; `sash` is the one the main set must fit.
std::vector<const ComplectRow *> ComponentChoices(const CatalogSnapshot &catalog, const ComponentFilter &filter,
                                                  const TzxfFittingEngine &engine, const TzxfFlugel &sash);

// Fitting systems ("SysList.DB" Group 1, Use 1), shown by name.
QList<ChoiceEntry> FittingSystemChoices(const CatalogSnapshot &catalog);
// Striker systems of a fitting system's family ("SysProf.DB" FurnSysID = the system key with
// its last two digits zeroed); none without a system.
QList<ChoiceEntry> StrikerSystemChoices(const CatalogSnapshot &catalog, const QString &furnSys);
// Cover colours of a system ("SysColor.db"), shown by their colour names.
QList<ChoiceEntry> CoverColorChoices(const CatalogSnapshot &catalog, const QString &furnSys);
// The codes of one hundred of "ParamList.DB" (100 rebates, 200 backsets, 300 stulp types, 400
// opening types), shown by name.
QList<ChoiceEntry> ParamChoices(const CatalogSnapshot &catalog, int hundred);

} // namespace zxf
