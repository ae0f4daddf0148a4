/*
 * Builds the case-free key form that the registry stores beside order numbers, customers and
 * objects. It also builds the upper bound used for prefix searches on those keys, and the list
 * pairing each key column with its source column.
 */
#include "RegistryKey.h"

namespace zxf {

QString RegistryKey(const QString &text)
{
    QString key;
    key.reserve(text.size());
    // Works one code point at a time, so a surrogate pair is uppercased as one character; "ab-1"
    // becomes "AB-1".
    for (const char32_t point : text.toUcs4()) {
        const char32_t upper = QChar::toUpper(point);
        // A mapping that would change the length (none does in the alphabets orders use) is left out.
        key += QChar::requiresSurrogates(upper) == QChar::requiresSurrogates(point) ? QChar::fromUcs4(upper)
                                                                                     : QChar::fromUcs4(point);
    }
    return key;
}

QString PrefixUpperBound(const QString &prefix)
{
    // Raises the last code point by one, so "AB" gives "AC". A trailing U+10FFFF cannot grow and
    // is dropped, so the code point before it is raised instead. The surrogate range is skipped,
    // so 0xD7FF becomes 0xE000.
    QList<uint> points = prefix.toUcs4();
    while (!points.isEmpty()) {
        uint last = points.takeLast();
        if (last >= 0x10FFFF)
            continue;
        ++last;
        if (last >= 0xD800 && last <= 0xDFFF)
            last = 0xE000;
        points << last;
        return QString::fromUcs4(reinterpret_cast<const char32_t *>(points.constData()), points.size());
    }
    return {};
}

const QList<RegistryKeyColumn> &RegistryKeyColumns()
{
    static const QList<RegistryKeyColumn> columns{{QStringLiteral("NoKey"), QStringLiteral("No")},
                                                  {QStringLiteral("CustomerKey"), QStringLiteral("Customer")},
                                                  {QStringLiteral("ObjectKey"), QStringLiteral("Object")}};
    return columns;
}

} // namespace zxf
