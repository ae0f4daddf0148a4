/*
 * Resolves the sash names of a fitting length formula and answers std::nullopt for any other name.
 * The rebate size is fetched from the sash on first use and kept for the resolver's lifetime,
 * while side lengths and handle positions are read anew on each call.
 */
#include "SashFormulaResolver.h"

#include "Flugel.h"

#include <cmath>

namespace zxf {

namespace {

// The side number a function argument names; 0 (never a side) when it is not a number.
int sideNumber(std::span<const ExprValue> arguments)
{
    if (arguments.empty())
        return 0;
    const ExprValue &value = arguments.front();
    double number = 0;
    if (value.isNumber()) {
        number = value.number();
    } else if (value.isString()) {
        bool ok = false;
        number = value.string().trimmed().toDouble(&ok);
        if (!ok)
            return 0;
    } else {
        return 0;
    }
    // Non-finite or huge values give 0, keeping the int conversion in range.
    if (!std::isfinite(number) || std::fabs(number) > 1e9)
        return 0;
    // Rounds half away from zero: 2.5 gives 3, -2.5 gives -3, the string " 2.4" gives 2.
    return int(std::trunc(number + (number < 0 ? -0.5 : 0.5)));
}

double handlePosition(const TzxfFlugel *sash, int number)
{
    // Side numbers are 1-based; a missing partner sash or a number outside 1..SideCount reads as
    // 0.
    if (!sash || number < 1 || number > sash->SideCount())
        return 0;
    return sash->Sides[number - 1]->HandlePos;
}

} // namespace

void SashFormulaResolver::ensureRebate()
{
    if (!m_haveRebate) {
        m_sash.RebateSize(m_rebateWidth, m_rebateHeight);
        m_haveRebate = true;
    }
}

std::optional<ExprValue> SashFormulaResolver::variable(const QString &name)
{
    // The height variables end in the Cyrillic capital En, as the vendors' formulas write them.
    if (name == u"FН" || name == u"FFН" || name == u"FRH") {
        ensureRebate();
        return ExprValue(double(m_rebateHeight));
    }
    if (name == u"FB" || name == u"FFB" || name == u"FRB") {
        ensureRebate();
        return ExprValue(double(m_rebateWidth));
    }
    return std::nullopt;
}

std::optional<ExprValue> SashFormulaResolver::function(const QString &name, std::span<const ExprValue> arguments)
{
    const int number = sideNumber(arguments);
    if (name == u"FFL" || name == u"FL") {
        // An unknown side, or a SideLength that throws, makes the length 0 instead of failing the
        // formula.
        if (number < 1 || number > m_sash.SideCount())
            return ExprValue(0.0);
        try {
            return ExprValue(double(m_sash.SideLength(number - 1)));
        } catch (...) {
            return ExprValue(0.0);
        }
    }
    if (name == u"FFG" || name == u"FG")
        return ExprValue(handlePosition(&m_sash, number));
    if (name == u"FFGA" || name == u"FGA")
        return ExprValue(handlePosition(m_sash.ActivePartner(), number));
    return std::nullopt;
}

} // namespace zxf
