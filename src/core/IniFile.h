#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace zxf {

// A Windows profile file ("ZXFurniture.ini") in code page 1251. Section and key names are
// compared without regard to letter case. Every line read is kept (comments, sections and
// keys nobody asked for, their order), and save() re-reads the file and changes only the
// values written through this object, so settings other programs or users put there survive.
// A file that is not such a text file raises zxf::Error naming it and is never overwritten.
class IniFile
{
public:
    // Reads the file when it exists; a missing file reads as empty (every value its default).
    explicit IniFile(QString fileName);

    const QString &fileName() const { return m_fileName; }

    QString ReadString(const QString &section, const QString &key, const QString &defaultValue = QString()) const;
    // The leading (signed) digits of the value; the default when there are none.
    int ReadInteger(const QString &section, const QString &key, int defaultValue) const;
    // An integer value, non-zero is true.
    bool ReadBool(const QString &section, const QString &key, bool defaultValue) const;
    // A decimal number with a comma (or a point) as separator; the default when empty or not a number.
    double ReadFloat(const QString &section, const QString &key, double defaultValue) const;

    // Writes change the file only when save() is called. Raise zxf::Error for a text that
    // cannot be stored in the file (a line break, or no code page 1251 byte for a character).
    void WriteString(const QString &section, const QString &key, const QString &value);
    void WriteInteger(const QString &section, const QString &key, int value);
    void WriteBool(const QString &section, const QString &key, bool value);
    // significantDigits 7 for a value held as a 32-bit float, so 0.1f is written as "0,1".
    void WriteFloat(const QString &section, const QString &key, double value, int significantDigits = 15);

    bool sectionExists(const QString &section) const;
    bool valueExists(const QString &section, const QString &key) const;
    // Section names in file order (as first written); key names of a section in file order.
    QStringList sections() const;
    QStringList keys(const QString &section) const;

    // Re-reads the file, applies the writes made since the last save and writes the result
    // atomically (CR LF line ends); nothing happens when nothing was written. Raises
    // zxf::Error and leaves the file as it was on failure.
    void save();

    // The decimal text WriteFloat stores: comma separator, no needless zeros.
    static QString formatFloat(double value, int significantDigits = 15);

private:
    struct Line
    {
        enum class Kind { Other, Section, Key };
        Kind kind = Kind::Other;
        QString text;    // the line as read (or as composed for a changed value)
        QString name;    // section name, or key name
        QString value;   // key lines: the value, trimmed and unquoted
    };
    struct Change
    {
        QString section;
        QString key;
        QString value;
    };

    static QList<Line> parse(const QString &fileName, const QByteArray &bytes);
    static QList<Line> readLines(const QString &fileName);
    static void apply(QList<Line> &lines, const Change &change);
    const Line *findKey(const QString &section, const QString &key) const;

    QString m_fileName;
    QList<Line> m_lines;
    QList<Change> m_pending;
};

} // namespace zxf
