/*
 * Collects CP1251 bytes one line at a time and counts the lines, so a refused field can name the
 * line it would occupy in the file.
 */
#include "exports/FixedWidthText.h"

#include "core/Cp1251.h"
#include "core/Error.h"
#include "core/TextUtils.h"

namespace zxf {

void FixedWidthText::addLine(const QString &line)
{
    m_bytes += ToCp1251(line);
    m_bytes += "\r\n";
    ++m_lines;
}

void FixedWidthText::addRecord(const std::vector<FixedField> &fields, const QString &label)
{
    QString line;
    for (const FixedField &field : fields)
        line += fieldText(field, label);
    addLine(line);
}

QString FixedWidthText::fieldText(const FixedField &field, const QString &label) const
{
    if (field.align == FixedField::Align::Left)
        return PadRight(field.text, field.width, true);
    const QString trimmed = field.text.trimmed();
    // The width is checked after trimming. For example, the quantity "12345678" in the 7-wide
    // field is refused, naming line m_lines + 1, the line this record would have taken.
    if (trimmed.size() > field.width)
        throw Error(QStringLiteral("Строка %1 (%2): %3 \"%4\" не помещается в поле шириной %5 знаков!")
                        .arg(m_lines + 1)
                        .arg(label, field.caption, trimmed)
                        .arg(field.width));
    return PadLeft(trimmed, field.width, false);
}

} // namespace zxf
