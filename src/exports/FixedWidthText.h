#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

namespace zxf {

// One field of a fixed-width line.
struct FixedField
{
    enum class Align { Left, Right };

    QString text;
    int width = 0;
    Align align = Align::Left;
    // A left-aligned text longer than its field is cut to the field; a right-aligned one (a
    // number or a unit) would lose its leading characters, so it is refused with the caption.
    QString caption;
};

// The text files the distributors' ordering programs read: code page 1251, every line ended
// by CR LF, records of fields without separators. Fields are trimmed, then padded with blanks.
class FixedWidthText
{
public:
    void addLine(const QString &line);
    // A record of fields; a right-aligned field wider than its width raises zxf::Error naming
    // the line number in the file and the record's label.
    void addRecord(const std::vector<FixedField> &fields, const QString &label);

    int lineCount() const { return m_lines; }
    const QByteArray &bytes() const { return m_bytes; }

private:
    QString fieldText(const FixedField &field, const QString &label) const;

    QByteArray m_bytes;
    int m_lines = 0;
};

} // namespace zxf
