#pragma once

#include "core/ExprResolver.h"
#include "reports/ReportDataProvider.h"
#include "reports/ReportExpression.h"

#include <functional>
#include <optional>
#include <vector>

namespace zxf {

// Evaluates the expressions of a running report. A name goes to the data source first (its
// variables, then its functions), then to the report's own:
//   variables PAGE# (or PAGE), TOTALPAGES, LINE# (the record's number in its band, from 1),
//   DATE, TIME, NOW;
//   IF(condition, then, else) evaluating one branch; FORMATFLOAT(pattern, number),
//   FORMATDATETIME(pattern, date), FORMATMONEY(amount[, symbol]); STR, INT, FRAC, ROUND(x[, digits]),
//   ABS; COPY(text, from, count), POS(part, text), LENGTH, UPPERCASE, LOWERCASE, TRIM,
//   TRIMLEFT, TRIMRIGHT; the totals SUM(expression[, band]), AVG, MIN, MAX and COUNT([band]),
//   which the running report answers.
// A name nobody knows raises zxf::Error "Ошибка в формуле [...]: Неизвестная переменная [X]".
class ReportEvaluator : public ExprResolver
{
public:
    struct Counters
    {
        int page = 1;
        int totalPages = 0;
        int line = 0;
    };
    // The value of a total (SUM, COUNT...) named by a call; the running report keeps them.
    using TotalLookup = std::function<ExprValue(const ReportCall &call)>;

    ReportEvaluator(ReportDataProvider *provider, ReportRunAccess &run);

    void setCounters(const Counters &counters) { m_counters = counters; }
    Counters &counters() { return m_counters; }
    void setTotalLookup(TotalLookup lookup) { m_totals = std::move(lookup); }

    ExprValue evaluate(const ReportExpression &expression);
    ExprValue evaluate(const QString &text) { return evaluate(*ReportExpression::prepared(text)); }
    // A text object's text with its fields replaced by their formatted values.
    QString evaluateText(const std::vector<ReportTextPart> &parts, const QString &defaultFormat);

    std::optional<ExprValue> variable(const QString &name) override;

    static bool isTotalFunction(const QString &upperName);
    static ExprValue fromVariant(const QVariant &value);
    static QVariant toVariant(const ExprValue &value);

private:
    ExprValue call(const ReportCall &call);
    ExprValue argument(const ReportCall &call, int index);
    std::optional<ExprValue> builtinVariable(const QString &name) const;
    std::optional<ExprValue> builtinFunction(const ReportCall &call);
    [[noreturn]] void fail(const QString &detail) const;

    ReportDataProvider *m_provider;
    ReportRunAccess &m_run;
    Counters m_counters;
    TotalLookup m_totals;
    std::vector<const ReportExpression *> m_evaluating; // innermost last
};

} // namespace zxf
