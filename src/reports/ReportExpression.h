#pragma once

#include "core/Expression.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace zxf {

// One function call of a report expression, with its arguments as texts: report functions
// decide themselves which arguments they evaluate and when (IF takes one branch, SUM evaluates
// its first argument at every record of a band, the data source gets expression texts).
struct ReportCall
{
    QString name;        // upper-cased
    QString writtenName; // as written, for messages
    QStringList arguments;
};

// A report expression made ready for the core evaluator: each call ("IF(a, b, c)") is replaced
// by a placeholder variable that stands for the entry of calls() with its index, and the
// counters "PAGE#" and "LINE#" become the variables of those names. Arguments are prepared
// again when a function evaluates them, so calls nest to any depth.
class ReportExpression
{
public:
    // Raises zxf::Error "Ошибка в формуле [text]: ..." when the text is not a well-formed formula.
    explicit ReportExpression(const QString &text);

    const QString &text() const { return m_text; }
    const QString &rewritten() const { return m_rewritten; }
    const Expression &compiled() const { return *m_compiled; }
    const std::vector<ReportCall> &calls() const { return m_calls; }

    // The prepared form from a process-wide cache; safe from any thread.
    static std::shared_ptr<const ReportExpression> prepared(const QString &text);
    // The index of the call a placeholder variable stands for, or -1 for any other name.
    static int placeholderIndex(const QString &name);

private:
    QString m_text;
    QString m_rewritten;
    std::vector<ReportCall> m_calls;
    std::shared_ptr<const Expression> m_compiled;
};

// A piece of a text object: literal text, or a field "[expression]" with an optional display
// format written after a bar ("[[_OMS_COST] | #,##0.00]").
struct ReportTextPart
{
    QString literal;
    std::shared_ptr<const ReportExpression> expression;
    QString format;
};

// Splits a text object's text into literal pieces and fields; raises zxf::Error for a field
// that is not closed or whose expression is not well formed.
std::vector<ReportTextPart> SplitReportText(const QString &text);

} // namespace zxf
