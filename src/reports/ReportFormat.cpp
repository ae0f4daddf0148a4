/*
 * Turns report field values into display text. FormatReportValue chooses the route: an empty
 * format or a boolean prints the value as it is, with numbers in generalNumber's form. A date
 * pattern goes to FormatReportDateTime, and any other pattern goes to FormatReportFloat. Text
 * values are first read as a date or a number, and a text that does not read is printed unchanged.
 * Number patterns are split into sections, each parsed into a NumberPattern that formatDigits
 * applies to an absolute value with the locale's separators.
 */
#include "reports/ReportFormat.h"

#include "core/DateTime.h"
#include "core/DisplayFormat.h"
#include "core/Error.h"

#include <QStringList>
#include <cmath>

namespace zxf {

namespace {

// The sections of a pattern split at ";" outside quotes.
QStringList patternSections(const QString &pattern)
{
    // The list starts with one empty section, so an empty pattern still yields section 0. Quote
    // characters stay in the section text for parseNumberPattern to interpret.
    QStringList sections{QString()};
    QChar quote;
    for (const QChar c : pattern) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u';') {
            sections.append(QString());
            continue;
        }
        sections.last() += c;
    }
    return sections;
}

bool isDigitPlaceholder(QChar c) { return c == u'0' || c == u'#' || c == u'.' || c == u','; }

// For "#,##0.00", minWhole is 1, minDecimals 2, maxDecimals 2 and grouped is true. minDecimals is
// the position of the last "0" after the point, so "0.0#" gives minimum 1 and maximum 2.
struct NumberPattern
{
    QString prefix;
    QString suffix;
    int minWhole = 0;
    int minDecimals = 0;
    int maxDecimals = 0;
    bool grouped = false;
    bool hasDigits = false;
};

NumberPattern parseNumberPattern(const QString &section)
{
    NumberPattern p;
    QChar quote;
    bool inFraction = false;
    for (const QChar c : section) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                (p.hasDigits ? p.suffix : p.prefix) += c;
            continue;
        }
        if (c == u'\'' || c == u'"') {
            quote = c;
            continue;
        }
        // Once a suffix has begun, later placeholder characters are copied as text. A "," after
        // the point leaves grouping unchanged.
        if (isDigitPlaceholder(c) && p.suffix.isEmpty()) {
            p.hasDigits = true;
            if (c == u'.')
                inFraction = true;
            else if (c == u',')
                p.grouped = !inFraction || p.grouped;
            else if (inFraction) {
                ++p.maxDecimals;
                if (c == u'0')
                    p.minDecimals = p.maxDecimals;
            } else if (c == u'0') {
                ++p.minWhole;
            }
            continue;
        }
        (p.hasDigits ? p.suffix : p.prefix) += c;
    }
    return p;
}

QString formatDigits(const NumberPattern &p, double magnitude)
{
    // Rounding is done by QString::number to maxDecimals, then zeros past minDecimals are chopped:
    // 2.5 with "0.0#" gives "2.50" and then "2.5".
    QString digits = QString::number(magnitude, 'f', p.maxDecimals);
    const qsizetype point = digits.indexOf(u'.');
    QString whole = point < 0 ? digits : digits.left(point);
    QString fraction = point < 0 ? QString() : digits.mid(point + 1);
    while (fraction.size() > p.minDecimals && fraction.endsWith(u'0'))
        fraction.chop(1);
    // A lone whole "0" is dropped when no "0" is required before the point, so ".##" prints 0.5 as
    // a separator followed by "5".
    if (whole == u"0" && p.minWhole == 0)
        whole.clear();
    while (whole.size() < p.minWhole)
        whole.prepend(u'0');
    if (p.grouped) {
        const QString group = ProgramLocale().groupSeparator();
        // Separators are inserted from the right: "1234567" gets one at 4 and then at 1, giving
        // three-digit groups.
        for (qsizetype i = whole.size() - 3; i > 0; i -= 3)
            whole.insert(i, group);
    }
    // "#" applied to 0 would otherwise print nothing.
    if (whole.isEmpty() && fraction.isEmpty())
        whole = QStringLiteral("0");
    return fraction.isEmpty() ? whole : whole + DecimalSeparator() + fraction;
}

QString generalNumber(double value)
{
    // This is 15 significant digits. In the exponent form the point is left as it is.
    QString text = QString::number(value, 'g', 15);
    if (!text.contains(u'e'))
        text.replace(u'.', DecimalSeparator());
    return text;
}

} // namespace

QString FormatReportFloat(const QString &pattern, double value)
{
    if (pattern.trimmed().isEmpty() || !std::isfinite(value))
        return generalNumber(value);
    const QStringList sections = patternSections(pattern);
    const NumberPattern positive = parseNumberPattern(sections.at(0));
    // The value is rounded at the positive section's decimals to choose the section. So -0.004
    // with "0.00" counts as zero, takes a non-empty zero section if there is one, and otherwise
    // prints "0,00" without a minus.
    const double rounded = std::abs(QString::number(value, 'f', positive.maxDecimals).toDouble());
    if (rounded == 0 && sections.size() > 2 && !sections.at(2).isEmpty()) {
        const NumberPattern zero = parseNumberPattern(sections.at(2));
        return zero.hasDigits ? zero.prefix + formatDigits(zero, 0) + zero.suffix : zero.prefix;
    }
    if (value < 0 && rounded != 0 && sections.size() > 1 && !sections.at(1).isEmpty()) {
        const NumberPattern negative = parseNumberPattern(sections.at(1));
        // The negative section gets the magnitude; its own prefix or suffix stands for the sign.
        return negative.prefix + formatDigits(negative, -value) + negative.suffix;
    }
    const QString sign = value < 0 && rounded != 0 ? QStringLiteral("-") : QString();
    if (!positive.hasDigits)
        return positive.prefix;
    return positive.prefix + sign + formatDigits(positive, std::abs(value)) + positive.suffix;
}

QString FormatReportDateTime(const QString &pattern, double days)
{
    const QDateTime moment = DateTime(days).toQDateTime();
    const QDate date = moment.date();
    const QTime time = moment.time();
    const QLocale &locale = ProgramLocale();
    QString out;
    bool afterHour = false;
    // Runs of one letter are read case-insensitively. For "hh:mm", afterHour stays set across the
    // non-letter ":" so "mm" prints minutes; any letter run other than h clears it.
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar c = pattern.at(i);
        if (c == u'\'' || c == u'"') {
            // An unclosed quote copies the rest of the pattern.
            const qsizetype close = pattern.indexOf(c, i + 1);
            const qsizetype end = close < 0 ? pattern.size() : close;
            out += pattern.mid(i + 1, end - i - 1);
            i = end + 1;
            continue;
        }
        const QChar lower = c.toLower();
        qsizetype run = 1;
        while (i + run < pattern.size() && pattern.at(i + run).toLower() == lower)
            ++run;
        auto twoDigits = [](int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
        auto number = [&](int n) { return run >= 2 ? twoDigits(n) : QString::number(n); };
        switch (lower.unicode()) {
        case u'd':
            if (run >= 4)
                out += locale.dayName(date.dayOfWeek(), QLocale::LongFormat);
            else if (run == 3)
                out += locale.dayName(date.dayOfWeek(), QLocale::ShortFormat);
            else
                out += number(date.day());
            break;
        case u'm':
            if (afterHour && run <= 2)
                out += number(time.minute());
            else if (run >= 4)
                out += locale.monthName(date.month(), QLocale::LongFormat);
            else if (run == 3)
                out += locale.monthName(date.month(), QLocale::ShortFormat);
            else
                out += number(date.month());
            break;
        case u'y':
            // One or two y's give the year modulo 100 in two digits, so 2005 prints "05".
            out += run <= 2 ? twoDigits(date.year() % 100) : QString::number(date.year());
            break;
        case u'h': out += number(time.hour()); break;
        case u'n': out += number(time.minute()); break;
        case u's': out += number(time.second()); break;
        // Characters that are not pattern letters, such as ":" or "/", are copied as their whole
        // run.
        default: out += pattern.mid(i, run); break;
        }
        afterHour = lower == u'h' || (afterHour && !lower.isLetter());
        i += run;
    }
    return out;
}

bool IsReportDatePattern(const QString &pattern)
{
    // "0" or "#" makes a pattern numeric even when it contains d, m or y, as in "#,##0 'm'".
    if (pattern.contains(u'0') || pattern.contains(u'#'))
        return false;
    for (const QChar c : pattern) {
        const QChar lower = c.toLower();
        if (lower == u'd' || lower == u'm' || lower == u'y')
            return true;
    }
    return false;
}

QString FormatReportValue(const ExprValue &value, const QString &format)
{
    // Booleans ignore any format.
    if (format.isEmpty() || value.isBoolean())
        return value.isNumber() ? generalNumber(value.number()) : value.toText();
    if (IsReportDatePattern(format)) {
        if (value.isNumber())
            return FormatReportDateTime(format, value.number());
        try {
            // A text date is trimmed first. A text that does not parse as a date is printed as it
            // is.
            return FormatReportDateTime(format, DateTime::fromString(value.string().trimmed()).days());
        } catch (const Error &) {
            return value.string();
        }
    }
    if (value.isNumber())
        return FormatReportFloat(format, value.number());
    bool ok = false;
    const double number = QString(value.string()).replace(DecimalSeparator(), u'.').trimmed().toDouble(&ok);
    return ok ? FormatReportFloat(format, number) : value.string();
}

} // namespace zxf
