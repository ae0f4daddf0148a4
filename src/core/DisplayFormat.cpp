/*
 * Formats numbers and money amounts for display in one fixed Russian locale, whatever the system
 * locale is. FormatMoney works from the amount's own decimal text, split at the point. It inserts
 * the locale's group separator every three digits from the right, puts the minus back in front,
 * and appends a blank and the symbol.
 */
#include "core/DisplayFormat.h"

#include "core/Money.h"

namespace zxf {

const QLocale &ProgramLocale()
{
    static const QLocale locale = [] {
        QLocale russian(QLocale::Russian, QLocale::Russia);
        russian.setNumberOptions(QLocale::DefaultNumberOptions);
        return russian;
    }();
    return locale;
}

QChar DecimalSeparator() { return QLatin1Char(','); }

QString FormatNumber(double value, int decimals)
{
    return ProgramLocale().toString(value, 'f', decimals);
}

QString FormatMoney(const Money &amount, int decimals, const QString &symbol)
{
    // Grouped from the exact decimal text, so no amount passes through a double.
    QString digits = amount.toString(decimals);
    const bool negative = digits.startsWith(QLatin1Char('-'));
    if (negative)
        digits.remove(0, 1);
    const qsizetype point = digits.indexOf(QLatin1Char('.'));
    QString whole = point < 0 ? digits : digits.left(point);
    const QString fraction = point < 0 ? QString() : digits.mid(point + 1);
    const QString group = ProgramLocale().groupSeparator();
    // Insertion runs right to left, so earlier positions stay valid: "1234567" gets separators at
    // 4, then at 1, and becomes 1 234 567; a whole part of three digits or fewer gets none.
    for (qsizetype i = whole.size() - 3; i > 0; i -= 3)
        whole.insert(i, group);
    QString text = negative ? QStringLiteral("-") + whole : whole;
    if (!fraction.isEmpty())
        text += DecimalSeparator() + fraction;
    return text + QLatin1Char(' ') + symbol;
}

} // namespace zxf
