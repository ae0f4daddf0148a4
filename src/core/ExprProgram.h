#pragma once

#include "core/ExprValue.h"

#include <QString>
#include <cstdint>
#include <vector>

namespace zxf {

// The compiled form of a formula: instructions for a small stack machine, in postfix order.
struct ExprProgram
{
    enum class Op : std::uint8_t {
        PushConstant, // push constants[arg]
        LoadVariable, // push the resolver's value of names[arg]
        CallFunction, // pop count arguments, push the resolver's result of names[arg]
        Negate,
        Not,
        Add,
        Subtract,
        Multiply,
        Divide,
        IntDivide,
        Modulo,
        Equal,
        NotEqual,
        Less,
        LessEqual,
        Greater,
        GreaterEqual,
        AndJump,     // top false: keep it and jump to arg; true: pop it and go on
        OrJump,      // top true: keep it and jump to arg; false: pop it and go on
        RequireBool, // the right operand of "and" (arg 0) / "or" (arg 1) must be a boolean
    };

    struct Instruction
    {
        Op op;
        std::uint16_t count; // number of arguments of CallFunction
        std::int32_t arg;    // constant or name index, or jump target
    };

    std::vector<Instruction> code;
    std::vector<ExprValue> constants;
    std::vector<QString> names;        // upper-cased, as the resolver receives them
    std::vector<QString> writtenNames; // as written in the formula, for messages
    int maxStackDepth = 0;
};

} // namespace zxf
