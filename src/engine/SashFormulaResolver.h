#pragma once

#include "core/ExprResolver.h"

#include <cstdint>
#include <optional>

namespace zxf {

class TzxfFlugel;

// Answers the variables and functions of a fitting length formula for one sash: the rebate
// width and height, side lengths and handle positions of the sash and of its partner.
class SashFormulaResolver : public ExprResolver
{
public:
    explicit SashFormulaResolver(const TzxfFlugel &sash) : m_sash(sash) {}

    std::optional<ExprValue> variable(const QString &name) override;
    std::optional<ExprValue> function(const QString &name, std::span<const ExprValue> arguments) override;

private:
    void ensureRebate();

    const TzxfFlugel &m_sash;
    bool m_haveRebate = false;
    std::int32_t m_rebateWidth = 0;
    std::int32_t m_rebateHeight = 0;
};

} // namespace zxf
