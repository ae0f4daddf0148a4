#pragma once

#include <gtest/gtest.h>

#include <string>

namespace zxf::test {

// Names the cases of a parameterised suite after the `name` of their parameter, so that the
// test names read "RegistryTest.SortOrdersAndFind/Sqlite" instead of ending in a number.
struct CaseName
{
    template <class Case>
    std::string operator()(const ::testing::TestParamInfo<Case> &info) const
    {
        return info.param.name;
    }
};

} // namespace zxf::test
