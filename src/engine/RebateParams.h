#pragma once

#include <cstdint>

namespace zxf {

// The rebate parameters of one computation: the profile sizes of the position and the values
// behind its rebate, dorn-mass and opening-type codes.
struct RebateParams
{
    float ProfWidth = 0;
    float ProfThickness = 0;
    std::int32_t FalzLuft = 0;
    std::int32_t FalzSize = 0;
    std::int32_t FalzPos = 0;
    double DornMass = 0;
    std::int32_t OpenType = 0; // 2: T-shaped sash; 1: outer colour where a rule asks by type
};

} // namespace zxf
