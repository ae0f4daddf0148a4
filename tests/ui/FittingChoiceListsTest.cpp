/*
 * Checks the filter that ComponentFilterFor builds from a fitting component kind and a list
 * context. One parameterised suite compares the filter's groups, sub-groups, material, sash
 * requirement and common-group chain case by case. Another suite feeds single rows to Accepts and
 * expects acceptance only when every condition holds. Each generated test is named after its
 * case's name field.
 */
#include "catalog/CatalogRows.h"
#include "ui/orders/FittingChoiceLists.h"

#include <gtest/gtest.h>

namespace zxf::test {

namespace {

// Describes the filter expected for one component and context. A nullopt material, as for latches,
// means the filter carries no material.
struct FilterCase
{
    const char *name;
    FittingComponent component;
    ComponentListContext context;
    QList<int> groups;
    QList<int> subGroups;
    std::optional<int> material;
};

class ComponentFilters : public ::testing::TestWithParam<FilterCase>
{
};

TEST_P(ComponentFilters, NarrowByKindSashAndHandle)
{
    const FilterCase &c = GetParam();
    const ComponentFilter filter = ComponentFilterFor(c.component, c.context);
    EXPECT_EQ(filter.Groups, c.groups);
    EXPECT_EQ(filter.SubGroups, c.subGroups);
    EXPECT_EQ(filter.Material, c.material);
    // Only complect lists require a row to fit the sash.
    EXPECT_EQ(filter.MustFitSash, c.component == FittingComponent::Complect);
    // The chain is the context's own group, that group rounded down to its hundred, then 0. For
    // example, 1101 gives {1101, 1100, 0}. This is why the row cases with 1101, 1100 and 0 pass
    // and 1201 fails.
    EXPECT_EQ(filter.CommonGroups, (std::array<int, 3>{c.context.CommonGrp, c.context.CommonGrp / 100 * 100, 0}));
}

// ComponentListContext: CommonGrp, Material, Door, SashLayout, RightSash, HandleGroup.
INSTANTIATE_TEST_SUITE_P(
    Lists, ComponentFilters,
    ::testing::Values(
        FilterCase{"SingleWindowSash", FittingComponent::Complect, {1101, 1, false, 2, false, 0}, {10, 12}, {0, 0, 0}, 1},
        FilterCase{"LeftMainLeftSash", FittingComponent::Complect, {1101, 1, false, 0, false, 0}, {10, 12}, {11, 11, 11}, 1},
        FilterCase{"DoorLeftMainRightSash", FittingComponent::Complect, {1201, 2, true, 0, true, 0}, {11, 12}, {22, 23, 24}, 2},
        FilterCase{"RightMainRightSash", FittingComponent::Complect, {1101, 1, false, 1, true, 0}, {10, 12}, {21, 21, 21}, 1},
        FilterCase{"RightMainLeftSash", FittingComponent::Complect, {1101, 1, false, 1, false, 0}, {10, 12}, {12, 13, 14}, 1},
        FilterCase{"WindowHandles", FittingComponent::Handle, {1101, 1, false, 2, false, 0}, {30, 32}, {}, 1},
        FilterCase{"DoorHandles", FittingComponent::Handle, {1201, 1, true, 2, false, 0}, {31, 33, 34, 32}, {}, 1},
        FilterCase{"WindowHinges", FittingComponent::Hinges, {1101, 1, false, 2, false, 0}, {20, 22}, {}, 1},
        FilterCase{"DoorHinges", FittingComponent::Hinges, {1201, 1, true, 2, false, 0}, {21, 22}, {}, 1},
        FilterCase{"WindowLocks", FittingComponent::Lock, {1101, 1, false, 2, false, 30}, {40, 42}, {}, 1},
        FilterCase{"DoorLocks", FittingComponent::Lock, {1201, 1, true, 2, false, 31}, {41, 43, 44, 42}, {}, 1},
        FilterCase{"LocksOfHandle33", FittingComponent::Lock, {1201, 1, true, 2, false, 33}, {41, 43, 42}, {}, 1},
        FilterCase{"LocksOfHandle34", FittingComponent::Lock, {1201, 1, true, 2, false, 34}, {41, 44, 42}, {}, 1},
        FilterCase{"Cylinders", FittingComponent::Cylinder, {1201, 1, true, 2, false, 0}, {45}, {}, 1},
        FilterCase{"Closers", FittingComponent::Closer, {1201, 1, true, 2, false, 0}, {50}, {}, 1},
        FilterCase{"LatchesOfAnyMaterial", FittingComponent::Latches, {1201, 1, true, 0, true, 0}, {46}, {}, std::nullopt}),
    [](const auto &info) { return std::string(info.param.name); });

// Describes one complect row and whether the fixed right-sash window filter below accepts it.
struct RowCase
{
    const char *name;
    int commonGrp, group, subGroup, use, material;
    bool accepted;
};

class ComponentFilterRows : public ::testing::TestWithParam<RowCase>
{
};

TEST_P(ComponentFilterRows, AcceptOnlyRowsMeetingEveryCondition)
{
    const RowCase &c = GetParam();
    // A window of system 1101 in material 1, sash layout 0, right sash. Layout 0 with a right sash
    // gives sub-groups 22 to 24, as in the door case above. Each failing row breaks one condition
    // alone: group 11, sub-group 11, use 0 or material 2. A row of material 0 still passes the
    // material-1 filter.
    const ComponentFilter filter = ComponentFilterFor(FittingComponent::Complect, {1101, 1, false, 0, true, 0});
    ComplectRow row;
    row.CommonGrp = c.commonGrp;
    row.Group = c.group;
    row.SubGroup = c.subGroup;
    row.Use = c.use;
    row.Material = c.material;
    EXPECT_EQ(filter.Accepts(row), c.accepted);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ComponentFilterRows,
    ::testing::Values(RowCase{"SystemsOwn", 1101, 10, 22, 1, 1, true}, RowCase{"FamilyOfSystems", 1100, 12, 24, 1, 0, true},
                      RowCase{"AnySystem", 0, 10, 23, 1, 1, true}, RowCase{"OtherSystem", 1201, 10, 22, 1, 1, false},
                      RowCase{"OtherGroup", 1101, 11, 22, 1, 1, false}, RowCase{"MainSashSet", 1101, 10, 11, 1, 1, false},
                      RowCase{"NotInUse", 1101, 10, 22, 0, 1, false}, RowCase{"OtherMaterial", 1101, 10, 22, 1, 2, false}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace

} // namespace zxf::test
