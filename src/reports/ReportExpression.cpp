/*
 * Rewrites a report formula so the core Expression parser can compile it. Quoted texts, bracketed
 * names and numbers are copied through, and "PAGE#" and "LINE#" become bracketed variables. Each
 * non-keyword name followed by "(" is cut out with its argument texts into a ReportCall and
 * replaced by a placeholder variable numbered by its position in the call list. The constructor
 * compiles the rewritten text and then prepares every argument through prepared(), which caches
 * results by text under a mutex, so nested calls are checked at once. SplitReportText cuts a text
 * object into literal pieces and "[expression | format]" fields, preparing each field's expression
 * the same way.
 */
#include "reports/ReportExpression.h"

#include "core/Error.h"

#include <QHash>
#include <QMutex>

namespace zxf {

namespace {

// A character no template can type, so a placeholder never meets a real variable.
const QString PlaceholderPrefix = QString(QChar(0xE000)) + QStringLiteral("CALL");

// The index just past a quoted text that starts at from ('it''s' holds a quote); the end of
// the text when it is not closed, which the core parser then reports.
qsizetype skipQuoted(const QString &text, qsizetype from)
{
    // Scanning starts just after the opening quote. For 'it''s' from 0, the pair at 3 and 4 jumps
    // i to 5, the quote at 6 is not followed by another, and the function returns 7.
    qsizetype i = from + 1;
    while (i < text.size()) {
        if (text.at(i) == u'\'') {
            if (i + 1 < text.size() && text.at(i + 1) == u'\'') {
                i += 2;
                continue;
            }
            return i + 1;
        }
        ++i;
    }
    return text.size();
}

bool isNameStart(QChar c) { return c.isLetter() || c == u'_'; }
bool isNamePart(QChar c) { return c.isLetterOrNumber() || c == u'_'; }

bool isKeyword(const QString &name)
{
    // These are operators, so "NOT (a)" stays an operator applied to a parenthesized operand and
    // is never taken for a function call.
    static const QStringList keywords{QStringLiteral("AND"), QStringLiteral("OR"), QStringLiteral("NOT"),
                                      QStringLiteral("DIV"), QStringLiteral("MOD")};
    return keywords.contains(name, Qt::CaseInsensitive);
}

// The arguments of a call whose "(" is at open, and the index of its ")"; -1 when the
// parentheses do not match.
qsizetype splitArguments(const QString &text, qsizetype open, QStringList &arguments)
{
    // Depth counts the "(" at open itself, so commas that separate this call's arguments are the
    // ones seen at depth 1. Quoted texts and bracketed names are skipped so that their commas and
    // parentheses never split an argument.
    int depth = 0;
    qsizetype argumentStart = open + 1;
    for (qsizetype i = open; i < text.size();) {
        const QChar c = text.at(i);
        if (c == u'\'') {
            i = skipQuoted(text, i);
            continue;
        }
        if (c == u'[') {
            const qsizetype close = text.indexOf(u']', i + 1);
            if (close < 0)
                return -1;
            i = close + 1;
            continue;
        }
        if (c == u'(') {
            ++depth;
        } else if (c == u')') {
            if (--depth == 0) {
                const QString last = text.mid(argumentStart, i - argumentStart).trimmed();
                // An empty last argument is dropped only when it is the only one: "F()" gives no
                // arguments, while "F(a,)" gives "a" and "", which the constructor then rejects.
                if (!last.isEmpty() || !arguments.isEmpty())
                    arguments.append(last);
                return i;
            }
        } else if (c == u',' && depth == 1) {
            arguments.append(text.mid(argumentStart, i - argumentStart).trimmed());
            argumentStart = i + 1;
        }
        ++i;
    }
    return -1;
}

} // namespace

ReportExpression::ReportExpression(const QString &text) : m_text(text)
{
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = text.at(i);
        if (c == u'\'') {
            const qsizetype end = skipQuoted(text, i);
            m_rewritten += text.mid(i, end - i);
            i = end;
            continue;
        }
        if (c == u'[') {
            // An unclosed "[" copies the rest of the text unchanged; the core parser then reports
            // it.
            const qsizetype close = text.indexOf(u']', i + 1);
            const qsizetype end = close < 0 ? n : close + 1;
            m_rewritten += text.mid(i, end - i);
            i = end;
            continue;
        }
        if (c.isDigit()) {
            // a number's digits, so that "2e" never starts a name in the middle
            while (i < n && (text.at(i).isLetterOrNumber() || text.at(i) == u'.'))
                m_rewritten += text.at(i++);
            continue;
        }
        if (!isNameStart(c)) {
            m_rewritten += c;
            ++i;
            continue;
        }
        qsizetype end = i + 1;
        while (end < n && isNamePart(text.at(end)))
            ++end;
        const QString name = text.mid(i, end - i);
        if (end < n && text.at(end) == u'#'
            && (name.compare(u"PAGE", Qt::CaseInsensitive) == 0 || name.compare(u"LINE", Qt::CaseInsensitive) == 0)) {
            // "#" is not a name character, so without this "PAGE#" would reach the core parser as
            // a name followed by a stray "#". The "#" is consumed here.
            m_rewritten += u'[' + name + QStringLiteral("#]");
            i = end + 1;
            continue;
        }
        // Blanks between the name and "(" are allowed, so "IF (a, b, c)" is a call.
        qsizetype open = end;
        while (open < n && text.at(open).isSpace())
            ++open;
        QStringList arguments;
        const qsizetype close = open < n && text.at(open) == u'(' && !isKeyword(name)
                                    ? splitArguments(text, open, arguments)
                                    : -1;
        if (close < 0) {
            // Not a call (no "(", a keyword, or parentheses that do not match), so only the name
            // is copied and scanning resumes right after it.
            m_rewritten += name;
            i = end;
            continue;
        }
        // "F(a,,b)" is refused here, because an empty text could not be prepared later as an
        // argument.
        for (const QString &argument : arguments)
            if (argument.isEmpty())
                throw Error(Expression::errorMessage(
                    text, QStringLiteral("Пустой аргумент функции [%1]").arg(name)));
        // The placeholder's number is the call's index in m_calls, so the first call becomes "[" +
        // prefix + "0]"; placeholderIndex reads that number back.
        m_rewritten += u'[' + PlaceholderPrefix + QString::number(m_calls.size()) + u']';
        m_calls.push_back({name.toUpper(), name, arguments});
        i = close + 1;
    }
    try {
        m_compiled = std::make_shared<const Expression>(m_rewritten);
    } catch (const Error &error) {
        // When nothing was rewritten, the core message already names the formula as written.
        // Otherwise everything after the first line of the core message is kept and prefixed again
        // with the original text.
        if (m_rewritten == m_text)
            throw;
        // the message shows the formula as written, not with its placeholders
        throw Error(Expression::errorMessage(text, error.message().section(QStringLiteral("\r\n"), 1)));
    }
    // the arguments are checked now, so that a template's mistakes show when it is loaded
    for (const ReportCall &call : m_calls)
        for (const QString &argument : call.arguments)
            prepared(argument);
}

std::shared_ptr<const ReportExpression> ReportExpression::prepared(const QString &text)
{
    // The lock is released while the expression is built, because the constructor calls prepared()
    // again for its arguments and the mutex is not recursive. Two threads may then build the same
    // text, and the later insert replaces the earlier; both results are equivalent. A text that
    // throws is never cached, so it is parsed again each time.
    static QMutex mutex;
    static QHash<QString, std::shared_ptr<const ReportExpression>> cache;
    {
        QMutexLocker lock(&mutex);
        const auto found = cache.constFind(text);
        if (found != cache.constEnd())
            return found.value();
    }
    auto expression = std::make_shared<const ReportExpression>(text);
    QMutexLocker lock(&mutex);
    cache.insert(text, expression);
    return expression;
}

int ReportExpression::placeholderIndex(const QString &name)
{
    if (!name.startsWith(PlaceholderPrefix))
        return -1;
    bool ok = false;
    // toInt fails on anything after the digits, so a name that merely starts with the prefix still
    // gives -1.
    const int index = QStringView(name).mid(PlaceholderPrefix.size()).toInt(&ok);
    return ok ? index : -1;
}

namespace {

// The index of the "]" that closes the field opened at from, with nested names and quoted
// texts skipped; -1 when it is not closed.
qsizetype fieldEnd(const QString &text, qsizetype from)
{
    // Depth counts brackets from the field's own "[", so "[[_OMS_COST] | #,##0.00]" closes at the
    // last "]". Quoted texts inside the field are skipped so that a "]" in them does not close it.
    int depth = 0;
    for (qsizetype i = from; i < text.size();) {
        const QChar c = text.at(i);
        if (c == u'\'' && depth > 0) {
            i = skipQuoted(text, i);
            continue;
        }
        if (c == u'[')
            ++depth;
        else if (c == u']' && --depth == 0)
            return i;
        ++i;
    }
    return -1;
}

// The bar that separates a field's expression from its format, outside quotes and names.
qsizetype formatBar(const QString &field)
{
    for (qsizetype i = 0; i < field.size();) {
        const QChar c = field.at(i);
        if (c == u'\'') {
            i = skipQuoted(field, i);
            continue;
        }
        if (c == u'[') {
            // Bracketed names inside the field are skipped to their first "]", so a "|" in a name
            // or in a quoted text is never taken for the separator.
            const qsizetype close = field.indexOf(u']', i + 1);
            if (close < 0)
                return -1;
            i = close + 1;
            continue;
        }
        if (c == u'|')
            return i;
        ++i;
    }
    return -1;
}

} // namespace

std::vector<ReportTextPart> SplitReportText(const QString &text)
{
    std::vector<ReportTextPart> parts;
    QString literal;
    qsizetype i = 0;
    // For "Total: [SUM([X]) | 0.00] rub" the result is a literal "Total: ", a field SUM([X]) with
    // format "0.00", and a literal " rub". Error positions are counted from 1.
    while (i < text.size()) {
        if (text.at(i) != u'[') {
            literal += text.at(i++);
            continue;
        }
        const qsizetype close = fieldEnd(text, i);
        if (close < 0)
            throw Error(QStringLiteral("Не закрыто поле, начатое в позиции %1: %2").arg(i + 1).arg(text.mid(i)));
        const QString field = text.mid(i + 1, close - i - 1);
        const qsizetype bar = formatBar(field);
        const QString expression = (bar < 0 ? field : field.left(bar)).trimmed();
        if (expression.isEmpty())
            throw Error(QStringLiteral("Пустое поле в позиции %1").arg(i + 1));
        if (!literal.isEmpty())
            parts.push_back({std::exchange(literal, {}), nullptr, {}});
        parts.push_back({{}, ReportExpression::prepared(expression), bar < 0 ? QString() : field.mid(bar + 1).trimmed()});
        i = close + 1;
    }
    if (!literal.isEmpty())
        parts.push_back({literal, nullptr, {}});
    return parts;
}

} // namespace zxf
