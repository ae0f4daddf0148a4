/*
 * Evaluates report formulas and text fields by resolving each name in a fixed order: a placeholder
 * for a call inside the formula, the data source's variable, a built-in counter or clock value,
 * then a zero-argument function of the data source. A call goes to the data source first and then
 * to the built-in functions. Totals are left to the lookup the running report installs. The stack
 * of formulas being evaluated supplies both the placeholder calls and the formula text that error
 * messages quote.
 */
#include "reports/ReportEvaluator.h"

#include "core/DateTime.h"
#include "core/DisplayFormat.h"
#include "core/Error.h"
#include "core/Money.h"
#include "reports/ReportFormat.h"

#include <QDate>
#include <QDateTime>
#include <cmath>

namespace zxf {

namespace {

// Keeps the expression being evaluated on the stack the placeholders are looked up in.
class EvaluatingScope
{
public:
    // Pushes on construction and pops on destruction, so the stack stays balanced even when
    // evaluation throws.
    EvaluatingScope(std::vector<const ReportExpression *> &stack, const ReportExpression &expression) : m_stack(stack)
    {
        m_stack.push_back(&expression);
    }
    ~EvaluatingScope() { m_stack.pop_back(); }
    EvaluatingScope(const EvaluatingScope &) = delete;
    EvaluatingScope &operator=(const EvaluatingScope &) = delete;

private:
    std::vector<const ReportExpression *> &m_stack;
};

// Numbers pass through, and booleans become 1 or 0. A string is parsed after its decimal separator
// becomes '.' and it is trimmed; with a comma separator, " 12,5 " gives 12.5. An unparsable string
// throws Error.
double asNumber(const ExprValue &value)
{
    if (value.isNumber())
        return value.number();
    if (value.isBoolean())
        return value.boolean() ? 1 : 0;
    bool ok = false;
    const double number = QString(value.string()).replace(DecimalSeparator(), u'.').trimmed().toDouble(&ok);
    if (!ok)
        throw Error(QStringLiteral("Значение [%1] не является числом").arg(value.string()));
    return number;
}

// Uses the report's default formatting with an empty pattern.
QString asText(const ExprValue &value) { return FormatReportValue(value, QString()); }

// Uses std::round, so halves go away from zero: ROUND(1.25, 1) scales to 12.5, rounds to 13 and
// gives 1.3, and ROUND(-2.5) gives -3.
double roundAway(double value, int digits)
{
    const double scale = std::pow(10.0, digits);
    return std::round(value * scale) / scale;
}

} // namespace

ReportEvaluator::ReportEvaluator(ReportDataProvider *provider, ReportRunAccess &run)
    : m_provider(provider), m_run(run)
{
}

ExprValue ReportEvaluator::evaluate(const ReportExpression &expression)
{
    // Must come before compiling, so that placeholder names met inside resolve against this
    // expression's calls in variable().
    const EvaluatingScope scope(m_evaluating, expression);
    try {
        return expression.compiled().evaluate(*this);
    } catch (const Error &error) {
        // Rethrows unchanged when the formula was not rewritten or the message does not quote the
        // rewritten form. Otherwise it swaps the rewritten text back for the text as written.
        if (expression.rewritten() == expression.text() || !error.message().contains(expression.rewritten()))
            throw;
        // a failure of the formula itself shows the formula as written, not its placeholders
        throw Error(QString(error.message()).replace(expression.rewritten(), expression.text()));
    }
}

QString ReportEvaluator::evaluateText(const std::vector<ReportTextPart> &parts, const QString &defaultFormat)
{
    QString text;
    for (const ReportTextPart &part : parts) {
        // Literal parts are copied as they are. A field's own format wins over defaultFormat, and
        // an empty one falls back to it.
        if (!part.expression) {
            text += part.literal;
            continue;
        }
        const ExprValue value = evaluate(*part.expression);
        text += FormatReportValue(value, part.format.isEmpty() ? defaultFormat : part.format);
    }
    return text;
}

std::optional<ExprValue> ReportEvaluator::variable(const QString &name)
{
    // A non-negative index marks a placeholder. It is taken from the innermost formula only,
    // because that formula's calls are the ones numbered.
    const int callIndex = ReportExpression::placeholderIndex(name);
    if (callIndex >= 0 && !m_evaluating.empty())
        return call(m_evaluating.back()->calls().at(callIndex));
    if (m_provider) {
        QVariant value;
        if (m_provider->GetValue(name, value))
            return fromVariant(value);
    }
    if (auto value = builtinVariable(name))
        return value;
    // a function without arguments may be written without parentheses ("[_LOADLOGO]")
    if (m_provider) {
        QVariant result;
        // The argument callback always returns an invalid QVariant, since there are no arguments.
        if (m_provider->UserFunction(name, 0, [](int) { return QVariant(); }, result, m_run))
            return fromVariant(result);
    }
    // fail is noreturn, so the function has no return on this path.
    fail(QStringLiteral("Неизвестная переменная [%1]").arg(name));
}

ExprValue ReportEvaluator::call(const ReportCall &call)
{
    if (m_provider) {
        QVariant result;
        // Arguments are evaluated lazily, only when the data source asks. An out-of-range index or
        // an argument whose evaluation throws gives an invalid QVariant instead of an error.
        const auto evaluateArgument = [&](int index) -> QVariant {
            if (index < 0 || index >= call.arguments.size())
                return {};
            try {
                return toVariant(argument(call, index));
            } catch (const Error &) {
                return {};
            }
        };
        if (m_provider->UserFunction(call.name, int(call.arguments.size()), evaluateArgument, result, m_run))
            return fromVariant(result);
    }
    // Reached only when no data source is set or it does not know the function.
    if (auto value = builtinFunction(call))
        return *value;
    fail(QStringLiteral("Неизвестная функция [%1]").arg(call.writtenName));
}

ExprValue ReportEvaluator::argument(const ReportCall &call, int index)
{
    // Each call prepares and evaluates the argument text again, so a helper that reads an argument
    // twice evaluates it twice.
    return evaluate(*ReportExpression::prepared(call.arguments.at(index)));
}

std::optional<ExprValue> ReportEvaluator::builtinVariable(const QString &name) const
{
    // Reads the counters set by setCounters or changed through counters(). DATE, TIME and NOW read
    // the clock at each evaluation.
    if (name == u"PAGE#" || name == u"PAGE")
        return ExprValue(m_counters.page);
    if (name == u"TOTALPAGES")
        return ExprValue(m_counters.totalPages);
    if (name == u"LINE#")
        return ExprValue(m_counters.line);
    if (name == u"DATE")
        return ExprValue(DateTime::today().toDateString());
    if (name == u"TIME")
        return ExprValue(QTime::currentTime().toString(QStringLiteral("hh:mm:ss")));
    if (name == u"NOW")
        return ExprValue(DateTime::now().toDateTimeString());
    return std::nullopt;
}

bool ReportEvaluator::isTotalFunction(const QString &upperName)
{
    return upperName == u"SUM" || upperName == u"COUNT" || upperName == u"AVG" || upperName == u"MIN"
           || upperName == u"MAX";
}

std::optional<ExprValue> ReportEvaluator::builtinFunction(const ReportCall &call)
{
    // The name is compared with upper-case spellings only, while messages show writtenName.
    const QString &name = call.name;
    const qsizetype count = call.arguments.size();
    const auto requireArguments = [&](qsizetype least, qsizetype most) {
        if (count < least || count > most)
            fail(QStringLiteral("Неверное число аргументов функции [%1]").arg(call.writtenName));
    };
    const auto arg = [&](int index) { return argument(call, index); };
    const auto text = [&](int index) { return asText(arg(index)); };
    const auto number = [&](int index) { return asNumber(arg(index)); };

    if (name == u"IF") {
        requireArguments(3, 3);
        const ExprValue condition = arg(0);
        if (!condition.isBoolean())
            fail(QStringLiteral("Условие функции [%1] не является логическим значением").arg(call.writtenName));
        // Only the chosen branch is evaluated, so the other may hold a formula that would fail.
        return arg(condition.boolean() ? 1 : 2);
    }
    if (isTotalFunction(name)) {
        // COUNT takes zero or one argument; SUM, AVG, MIN and MAX take one or two.
        requireArguments(name == u"COUNT" ? 0 : 1, name == u"COUNT" ? 1 : 2);
        // Without a lookup installed, as outside a report run, any total fails.
        if (!m_totals)
            fail(QStringLiteral("Итоги [%1] вычисляются только при построении отчета").arg(call.writtenName));
        return m_totals(call);
    }
    if (name == u"FORMATFLOAT") {
        requireArguments(2, 2);
        return ExprValue(FormatReportFloat(text(0), number(1)));
    }
    if (name == u"FORMATDATETIME") {
        requireArguments(2, 2);
        const QString pattern = text(0);
        const ExprValue value = arg(1);
        // A number is formatted as a date-time value. Any other value goes through the general
        // formatter with the pattern.
        return ExprValue(value.isNumber() ? FormatReportDateTime(pattern, value.number())
                                          : FormatReportValue(value, pattern));
    }
    if (name == u"FORMATMONEY") {
        requireArguments(1, 2);
        const QString symbol = count > 1 ? text(1) : QString();
        // Always formats with two decimal digits, and the symbol defaults to an empty string.
        return ExprValue(FormatMoney(Money::fromDouble(number(0)), 2, symbol).trimmed());
    }
    if (name == u"STR") {
        requireArguments(1, 1);
        return ExprValue(text(0));
    }
    if (name == u"INT" || name == u"FRAC" || name == u"ABS") {
        requireArguments(1, 1);
        const double value = number(0);
        // Truncates toward zero, so INT(-2.7) is -2 and FRAC(-2.7) is about -0.7.
        if (name == u"INT")
            return ExprValue(std::trunc(value));
        if (name == u"FRAC")
            return ExprValue(value - std::trunc(value));
        return ExprValue(std::abs(value));
    }
    if (name == u"ROUND") {
        requireArguments(1, 2);
        return ExprValue(roundAway(number(0), count > 1 ? int(number(1)) : 0));
    }
    if (name == u"COPY") {
        requireArguments(3, 3);
        const QString source = text(0);
        // from is 1-based and clamped to at least 1, and a negative count becomes 0.
        // COPY("abcdef", 2, 3) takes mid(1, 3), which is "bcd".
        const qsizetype from = std::max<qsizetype>(1, qsizetype(number(1)));
        const qsizetype length = std::max<qsizetype>(0, qsizetype(number(2)));
        return ExprValue(source.mid(from - 1, length));
    }
    if (name == u"POS") {
        requireArguments(2, 2);
        // Gives a 1-based position, or 0 when the part is absent, since indexOf returns -1.
        return ExprValue(int(text(1).indexOf(text(0)) + 1));
    }
    if (name == u"LENGTH") {
        requireArguments(1, 1);
        return ExprValue(int(text(0).size()));
    }
    if (name == u"UPPERCASE" || name == u"LOWERCASE" || name == u"TRIM" || name == u"TRIMLEFT"
        || name == u"TRIMRIGHT") {
        requireArguments(1, 1);
        QString value = text(0);
        if (name == u"UPPERCASE")
            return ExprValue(value.toUpper());
        if (name == u"LOWERCASE")
            return ExprValue(value.toLower());
        if (name == u"TRIM")
            return ExprValue(value.trimmed());
        if (name == u"TRIMLEFT") {
            qsizetype i = 0;
            while (i < value.size() && value.at(i).isSpace())
                ++i;
            return ExprValue(value.mid(i));
        }
        // Only TRIMRIGHT is left here; it removes trailing whitespace.
        while (!value.isEmpty() && value.back().isSpace())
            value.chop(1);
        return ExprValue(value);
    }
    // Lets a built-in variable be written as a call with empty parentheses, such as PAGE().
    if (count == 0)
        return builtinVariable(name);
    return std::nullopt;
}

void ReportEvaluator::fail(const QString &detail) const
{
    // Quotes the innermost formula, or no formula when nothing is being evaluated.
    const QString formula = m_evaluating.empty() ? QString() : m_evaluating.back()->text();
    throw Error(Expression::errorMessage(formula, detail));
}

ExprValue ReportEvaluator::fromVariant(const QVariant &value)
{
    // An invalid or null value becomes an empty string rather than failing.
    if (!value.isValid() || value.isNull())
        return ExprValue(QString());
    switch (value.typeId()) {
    case QMetaType::Bool: return ExprValue(value.toBool());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Double:
    case QMetaType::Float: return ExprValue(value.toDouble());
    case QMetaType::QDate: return ExprValue(DateTime::fromQDate(value.toDate()).toDateString());
    case QMetaType::QDateTime: {
        const QDateTime moment = value.toDateTime();
        const DateTime days = DateTime::fromQDateTime(moment);
        // A date-time at exactly midnight is shown as a date alone.
        return ExprValue(moment.time() == QTime(0, 0) ? days.toDateString() : days.toDateTimeString());
    }
    default: return ExprValue(value.toString());
    }
}

QVariant ReportEvaluator::toVariant(const ExprValue &value)
{
    switch (value.kind()) {
    case ExprValue::Kind::Number: return value.number();
    case ExprValue::Kind::Boolean: return value.boolean();
    case ExprValue::Kind::String: return value.string();
    }
    // Reached only for a kind not listed above; it gives an invalid QVariant.
    return {};
}

} // namespace zxf
