#pragma once

#include "core/ExprProgram.h"
#include "core/ExprResolver.h"
#include "core/ExprValue.h"

#include <QString>
#include <memory>

namespace zxf {

// A compiled formula: fitting length formulas and the expressions of report templates.
//
// Semantics of the operators:
// - "+" adds numbers and joins two texts; "- * /" work on numbers; "/" always divides exactly.
// - "div" and "mod" first round both operands to whole numbers (half away from zero, like
//   Round), then divide with the quotient truncated toward zero; "mod" takes the sign of the
//   left operand: 7 div 2 = 3, -7 div 2 = -3, -7 mod 2 = -1, 7.6 div 2 = 4.
// - A text meeting a number in arithmetic or a comparison must read as a number ("12.5");
//   otherwise the formula fails. Texts compare with each other by their code page 1251 bytes,
//   letter case counting. Booleans take part only in "= <>" (and ordering) with booleans, and in
//   "and or not", whose operands must be booleans; "and" and "or" skip their right operand
//   when the left one decides.
// Every failure of the formula itself (syntax, unknown name, division by zero, wrong types)
// raises zxf::Error "Ошибка в формуле [text]:\r\n<what is wrong>"; an error raised by the
// resolver passes through unchanged.
class Expression
{
public:
    // Compiles the text; raises zxf::Error when it is not a well-formed formula.
    explicit Expression(const QString &text);

    const QString &text() const { return m_text; }
    ExprValue evaluate(ExprResolver &resolver) const;
    // The result as a number; a text result must read as one.
    double evaluateNumber(ExprResolver &resolver) const;

    // The compiled form of the text from the process-wide cache (compiled on first use; a text
    // that does not compile raises the same error every time). Safe from any thread.
    static std::shared_ptr<const Expression> compiled(const QString &text);
    static ExprValue eval(const QString &text, ExprResolver &resolver);
    static double evalNumber(const QString &text, ExprResolver &resolver);

    // "Ошибка в формуле [formula]:\r\ndetail", the frame of every formula error.
    static QString errorMessage(const QString &formula, const QString &detail);

private:
    ExprValue run(ExprResolver &resolver) const;

    QString m_text;
    ExprProgram m_program;
};

} // namespace zxf
