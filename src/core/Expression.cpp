/*
 * Runs compiled formulas on a value stack and gives each operator its type rules. The constructor
 * compiles the text with ExpressionParser. run walks the postfix code once, asks the resolver for
 * names and calls, and leaves the result on top of the stack. Operator failures are thrown as
 * Fault, and evaluate and evaluateNumber wrap them into Error with the formula's frame; other
 * exceptions, such as the resolver's own, pass through untouched. The static helpers go through
 * the shared ExpressionCache, so each text is parsed once.
 */
#include "core/Expression.h"

#include "core/Cp1251.h"
#include "core/Error.h"
#include "core/ExpressionCache.h"
#include "core/ExpressionParser.h"

#include <QVarLengthArray>
#include <cmath>
#include <cstdint>

namespace zxf {

namespace {

using Op = ExprProgram::Op;

// A failure of the formula itself; evaluate() wraps it into the formula frame.
struct Fault
{
    // The bare reason, without the formula frame; errorMessage adds that frame when the Fault is
    // wrapped.
    QString detail;
};

// Whole numbers beyond this cannot be held exactly by a double, so div and mod refuse them.
constexpr double MaxWholeNumber = 9007199254740992.0; // 2^53

QString kindName(const ExprValue &value)
{
    switch (value.kind()) {
    case ExprValue::Kind::Number: return QStringLiteral("число");
    case ExprValue::Kind::String: return QStringLiteral("строка");
    case ExprValue::Kind::Boolean: return QStringLiteral("логическое значение");
    }
    return {};
}

QString opName(Op op)
{
    switch (op) {
    case Op::Negate: return QStringLiteral("-");
    case Op::Not: return QStringLiteral("not");
    case Op::Add: return QStringLiteral("+");
    case Op::Subtract: return QStringLiteral("-");
    case Op::Multiply: return QStringLiteral("*");
    case Op::Divide: return QStringLiteral("/");
    case Op::IntDivide: return QStringLiteral("div");
    case Op::Modulo: return QStringLiteral("mod");
    case Op::Equal: return QStringLiteral("=");
    case Op::NotEqual: return QStringLiteral("<>");
    case Op::Less: return QStringLiteral("<");
    case Op::LessEqual: return QStringLiteral("<=");
    case Op::Greater: return QStringLiteral(">");
    case Op::GreaterEqual: return QStringLiteral(">=");
    case Op::AndJump: return QStringLiteral("and");
    case Op::OrJump: return QStringLiteral("or");
    default: return QString();
    }
}

[[noreturn]] void failTypes(Op op, const ExprValue &left, const ExprValue &right)
{
    throw Fault{QStringLiteral("Недопустимые типы операндов операции [%1]: %2 и %3")
                    .arg(opName(op), kindName(left), kindName(right))};
}

[[noreturn]] void failType(const QString &op, const ExprValue &value)
{
    throw Fault{QStringLiteral("Недопустимый тип операнда операции [%1]: %2").arg(op, kindName(value))};
}

double textAsNumber(const QString &text)
{
    bool ok = false;
    const double number = text.trimmed().toDouble(&ok);
    if (!ok)
        throw Fault{QStringLiteral("Значение [%1] не является числом").arg(text)};
    return number;
}

// Both operands as numbers, for arithmetic and for comparing a number with a text.
void requireNumbers(Op op, const ExprValue &left, const ExprValue &right, double &a, double &b)
{
    // Booleans are refused before any conversion, so true + 1 fails with both operand kinds named.
    if (left.isBoolean() || right.isBoolean())
        failTypes(op, left, right);
    a = left.isNumber() ? left.number() : textAsNumber(left.string());
    b = right.isNumber() ? right.number() : textAsNumber(right.string());
}

bool requireBool(const ExprValue &value, Op op)
{
    if (!value.isBoolean())
        failType(opName(op), value);
    return value.boolean();
}

std::int64_t wholeOperand(double value, Op op)
{
    // std::round rounds halves away from zero: 2.5 becomes 3 and -2.5 becomes -3. The test is
    // negated so that NaN, whose comparisons are all false, is refused along with infinities.
    const double rounded = std::round(value);
    if (!(std::fabs(rounded) <= MaxWholeNumber))
        throw Fault{QStringLiteral("Слишком большое число для операции [%1]").arg(opName(op))};
    return static_cast<std::int64_t>(rounded);
}

double integerDivision(Op op, double a, double b)
{
    const std::int64_t dividend = wholeOperand(a, op);
    const std::int64_t divisor = wholeOperand(b, op);
    if (divisor == 0)
        throw Fault{QStringLiteral("Деление на ноль")};
    // C++ integer division truncates toward zero, and % takes the dividend's sign: -7 / 2 = -3 and
    // -7 % 2 = -1.
    return static_cast<double>(op == Op::IntDivide ? dividend / divisor : dividend % divisor);
}

double arithmetic(Op op, double a, double b)
{
    switch (op) {
    case Op::Add: return a + b;
    case Op::Subtract: return a - b;
    case Op::Multiply: return a * b;
    case Op::Divide:
        // Checked explicitly, so 1 / 0 fails instead of yielding infinity; -0.0 also equals 0
        // here.
        if (b == 0)
            throw Fault{QStringLiteral("Деление на ноль")};
        return a / b;
    default: return integerDivision(op, a, b);
    }
}

// -1, 0 or 1.
int compareValues(Op op, const ExprValue &left, const ExprValue &right)
{
    // Two texts compare through Cp1251Compare, and its result is reduced to its sign.
    if (left.isString() && right.isString()) {
        const int c = Cp1251Compare(left.string(), right.string());
        return (c > 0) - (c < 0);
    }
    // A boolean compares only with another boolean; false orders below true because int(false) is
    // 0.
    if (left.isBoolean() || right.isBoolean()) {
        if (!left.isBoolean() || !right.isBoolean())
            failTypes(op, left, right);
        return int(left.boolean()) - int(right.boolean());
    }
    double a = 0;
    double b = 0;
    // Only number/number and number/text pairs remain, and the text must read as a number, so 10 =
    // '10' is true.
    requireNumbers(op, left, right, a, b);
    return (a > b) - (a < b);
}

bool comparison(Op op, int order)
{
    switch (op) {
    case Op::Equal: return order == 0;
    case Op::NotEqual: return order != 0;
    case Op::Less: return order < 0;
    case Op::LessEqual: return order <= 0;
    case Op::Greater: return order > 0;
    default: return order >= 0;
    }
}

ExprValue binary(Op op, const ExprValue &left, const ExprValue &right)
{
    // Comparisons come first because their operands need not both be numbers; Equal through
    // GreaterEqual are contiguous in Op, so one range test selects them.
    if (op >= Op::Equal && op <= Op::GreaterEqual)
        return comparison(op, compareValues(op, left, right));
    // Only "+" joins texts: '1' + '2' gives '12', while '3' - '1' converts both texts and gives 2.
    if (op == Op::Add && left.isString() && right.isString())
        return left.string() + right.string();
    if (left.isNumber() && right.isNumber())
        return arithmetic(op, left.number(), right.number());
    double a = 0;
    double b = 0;
    requireNumbers(op, left, right, a, b);
    return arithmetic(op, a, b);
}

ExprValue negate(const ExprValue &value)
{
    if (value.isNumber())
        return -value.number();
    if (value.isString())
        return -textAsNumber(value.string());
    // What is left is a boolean, and negating a boolean fails.
    failType(opName(Op::Negate), value);
}

double asNumber(const ExprValue &value)
{
    if (value.isNumber())
        return value.number();
    if (value.isString())
        return textAsNumber(value.string());
    // A boolean result cannot become a number.
    throw Fault{QStringLiteral("Результат не является числом: [%1]").arg(value.toText())};
}

} // namespace

Expression::Expression(const QString &text) : m_text(text), m_program(ExpressionParser::parse(text)) {}

ExprValue Expression::evaluate(ExprResolver &resolver) const
{
    try {
        return run(resolver);
    } catch (const Fault &fault) {
        throw Error(errorMessage(m_text, fault.detail));
    }
}

double Expression::evaluateNumber(ExprResolver &resolver) const
{
    // Evaluated outside the try, so an Error from evaluate is not framed a second time.
    const ExprValue result = evaluate(resolver);
    try {
        return asNumber(result);
    } catch (const Fault &fault) {
        throw Error(errorMessage(m_text, fault.detail));
    }
}

ExprValue Expression::run(ExprResolver &resolver) const
{
    const auto &code = m_program.code;
    // Up to 16 values stay inline. maxStackDepth comes from the parser's depth count, so a deeper
    // formula grows the stack once and never again during the loop.
    QVarLengthArray<ExprValue, 16> stack;
    stack.reserve(m_program.maxStackDepth);
    for (std::size_t pc = 0; pc < code.size(); ++pc) {
        const ExprProgram::Instruction &in = code[pc];
        switch (in.op) {
        case Op::PushConstant:
            // The constant is copied, so the program itself stays unchanged and evaluate can stay
            // const.
            stack.push_back(m_program.constants[in.arg]);
            break;
        case Op::LoadVariable: {
            std::optional<ExprValue> value = resolver.variable(m_program.names[in.arg]);
            if (!value)
                throw Fault{QStringLiteral("Неизвестная переменная [%1]").arg(m_program.writtenNames[in.arg])};
            stack.push_back(std::move(*value));
            break;
        }
        case Op::CallFunction: {
            // The arguments are the top count values in formula order. The span points into the
            // stack, and they are dropped only after the resolver returns. For f() the count is 0
            // and the span is empty.
            const qsizetype first = stack.size() - in.count;
            std::optional<ExprValue> result = resolver.function(
                m_program.names[in.arg], std::span<const ExprValue>(stack.data() + first, in.count));
            if (!result)
                throw Fault{QStringLiteral("Неизвестная функция [%1]").arg(m_program.writtenNames[in.arg])};
            // Shrinking to first removes the arguments before the single result is pushed.
            stack.resize(first);
            stack.push_back(std::move(*result));
            break;
        }
        case Op::Negate:
            // Unary operations replace the top value in place.
            stack.back() = negate(stack.back());
            break;
        case Op::Not:
            stack.back() = !requireBool(stack.back(), in.op);
            break;
        case Op::AndJump:
            // Targets are absolute indices, and arg - 1 offsets the loop's ++pc. For "a and b" the
            // code is [Load a, AndJump 4, Load b, RequireBool 0]: a false a stays as the result
            // and b is never loaded.
            if (!requireBool(stack.back(), in.op))
                pc = in.arg - 1;
            else
                stack.pop_back();
            break;
        case Op::OrJump:
            if (requireBool(stack.back(), in.op))
                pc = in.arg - 1;
            else
                stack.pop_back();
            break;
        case Op::RequireBool:
            // The arg only selects the operator named in the message; the checked value stays on
            // the stack as the result.
            requireBool(stack.back(), in.arg == 1 ? Op::OrJump : Op::AndJump);
            break;
        // Postfix order pushes the left operand first, so it sits second from the top. It is
        // overwritten with the result, and then the right operand is popped.
        default: {
            ExprValue &left = stack[stack.size() - 2];
            left = binary(in.op, left, stack.back());
            stack.pop_back();
            break;
        }
        }
    }
    // The top value is the result of the formula; the parser rejects an empty formula.
    return std::move(stack.back());
}

std::shared_ptr<const Expression> Expression::compiled(const QString &text)
{
    return ExpressionCache::shared().get(text);
}

ExprValue Expression::eval(const QString &text, ExprResolver &resolver)
{
    return compiled(text)->evaluate(resolver);
}

double Expression::evalNumber(const QString &text, ExprResolver &resolver)
{
    return compiled(text)->evaluateNumber(resolver);
}

QString Expression::errorMessage(const QString &formula, const QString &detail)
{
    // The frame and the detail are separated by "\r\n".
    return QStringLiteral("Ошибка в формуле [%1]:\r\n%2").arg(formula, detail);
}

} // namespace zxf
