#pragma once

#include "RebateParams.h"

#include <QString>
#include <cstdint>

namespace zxf {

struct ElementRow;

// Everything the selection of one element's article needs.
struct ArticleRequest
{
    QString Element;      // FrnItem ID
    const ElementRow *KnownElement = nullptr; // the element's row when the caller has looked it up
    QString ComplectName; // name used in messages
    QString ProfSys;      // striker-plate system of the composition
    int Kind = 0;         // dimensional condition 0..10
    std::int32_t Width = 0;  // sash rebate width in centimetres, as the set conditions expect
    std::int32_t Height = 0; // sash rebate height in centimetres
    // The rebate in millimetres: half of it is the handle height when the variant gives none.
    std::int32_t RebateWidthMm = 0;
    std::int32_t RebateHeightMm = 0;
    float L1 = 0; // side lengths, mm
    float L2 = 0;
    std::int32_t R1 = 0; // radii, mm
    std::int32_t R2 = 0;
    float Angle = 0; // degrees
    RebateParams Rebate;
    double Weight = 0;
    QString Color;
    double ProfWidth = 0;
    bool WantHandleHeight = false;
    std::int32_t StulpType = 0;
    std::int32_t Direct = 0;
    bool Required = false;
    QString AlertIfNoArt;
};

} // namespace zxf
