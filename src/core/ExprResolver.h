#pragma once

#include "core/ExprValue.h"

#include <QString>
#include <optional>
#include <span>

namespace zxf {

// Answers the variables and functions a formula names. Names arrive upper-cased
// (QString::toUpper), so a resolver compares them exactly and formulas may spell them in any
// letter case ("fb", "Fb" and "FB" all arrive as "FB").
class ExprResolver
{
public:
    virtual ~ExprResolver() = default;

    // The variable's value, or nothing when the resolver does not know the name (the formula
    // then fails with "unknown variable").
    virtual std::optional<ExprValue> variable(const QString &name) = 0;

    // The function's result for the already evaluated arguments, or nothing when the resolver
    // does not know the function (the formula then fails with "unknown function"). A function
    // that has no result of its own returns an empty text.
    virtual std::optional<ExprValue> function(const QString &name, std::span<const ExprValue> arguments)
    {
        (void)name;
        (void)arguments;
        return std::nullopt;
    }
};

} // namespace zxf
