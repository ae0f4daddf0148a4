/*
 * Reads and edits a Windows-1251 settings file while keeping its lines as written. The constructor
 * reads the file into a list of lines classed as section headers, key=value pairs or other text
 * (blank or comment), and reads look up that list. Writes are checked, applied to the list at once
 * and also queued. save rereads the file, replays the queue on top of it and writes the result
 * with CRLF line ends, so edits made to the file meanwhile survive unless a queued change sets the
 * same key. Section and key names ignore letter case, and only the first section of a name is
 * read.
 */
#include "IniFile.h"

#include "Cp1251.h"
#include "Error.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include "core/RegularSaveFile.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zxf {

namespace {

QString nativePath(const QString &path) { return QDir::toNativeSeparators(path); }

[[noreturn]] void failDamaged(const QString &fileName, const QString &why)
{
    throw Error(QStringLiteral("Файл настроек %1 повреждён: %2").arg(nativePath(fileName), why));
}

// Tab, line feed, carriage return and the old end-of-file mark are the only control bytes a
// profile file may hold; anything else means it is not a text file.
void checkTextBytes(const QString &fileName, const QByteArray &bytes)
{
    // A NUL byte or a UTF-8 byte order mark gets its own message before the general control-byte
    // scan.
    if (bytes.contains('\0'))
        failDamaged(fileName, QStringLiteral("файл содержит нулевые байты и не является текстовым"));
    if (bytes.startsWith("\xEF\xBB\xBF"))
        failDamaged(fileName, QStringLiteral("файл записан в UTF-8, а не в кодировке Windows-1251"));
    const auto bad = std::find_if(bytes.begin(), bytes.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        // 0x1A, the end-of-file mark, passes here and is stripped in parse.
        return u < 0x20 && u != '\t' && u != '\n' && u != '\r' && u != 0x1A;
    });
    if (bad != bytes.end())
        failDamaged(fileName, QStringLiteral("файл содержит управляющий байт 0x%1 и не является текстовым")
                                  .arg(static_cast<unsigned char>(*bad), 2, 16, QLatin1Char('0')));
}

QString unquote(const QString &value)
{
    // Quotes are stripped only when both ends carry the same one: 'abc' gives abc, but 'abc" stays
    // as written.
    if (value.size() >= 2 && (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\''))
        && value.back() == value.front())
        return value.mid(1, value.size() - 2);
    return value;
}

bool isComment(const QString &trimmed)
{
    return trimmed.startsWith(QLatin1Char(';')) || trimmed.startsWith(QLatin1Char('#'));
}

bool sameName(const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

void checkWritable(const QString &what, const QString &text)
{
    // A line break would split one value into several lines on the next read.
    if (text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n')))
        throw Error(QStringLiteral("%1 \"%2\" содержит перевод строки и не может быть записан в файл настроек")
                        .arg(what, text));
    // The file is written in Windows-1251, so characters outside it could not be stored.
    if (!IsCp1251Representable(text))
        throw Error(QStringLiteral("%1 \"%2\" содержит символы, которых нет в кодировке Windows-1251")
                        .arg(what, text));
}

} // namespace

IniFile::IniFile(QString fileName) : m_fileName(std::move(fileName)), m_lines(readLines(m_fileName)) {}

QList<IniFile::Line> IniFile::readLines(const QString &fileName)
{
    QFile file(fileName);
    // A missing file reads as an empty settings file; a damaged or unreadable one throws.
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Не удалось прочитать файл настроек %1: %2")
                        .arg(nativePath(fileName), file.errorString()));
    return parse(fileName, file.readAll());
}

QList<IniFile::Line> IniFile::parse(const QString &fileName, const QByteArray &bytes)
{
    checkTextBytes(fileName, bytes);
    QString text = FromCp1251(bytes);
    // CRLF is replaced before a lone CR, so "a\r\nb" gives one break, not two.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    text.remove(QChar(0x1A));
    QStringList raw = text.split(QLatin1Char('\n'));
    // "a=1\n" splits into "a=1" and an empty piece, and the piece is dropped. "a=1\n\n" keeps one
    // blank line.
    if (!raw.isEmpty() && raw.last().isEmpty())
        raw.removeLast(); // the line end of the last line

    QList<Line> lines;
    lines.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i) {
        Line line;
        line.text = raw.at(i);
        const QString trimmed = line.text.trimmed();
        // close > 0 needs a ']' after the opening '['. Text after ']' may only be a comment:
        // "[Main] ;x" is section Main, but "[Main] x" is neither a section nor a key and is
        // rejected.
        const qsizetype close = trimmed.indexOf(QLatin1Char(']'));
        const qsizetype equals = trimmed.indexOf(QLatin1Char('='));
        if (trimmed.isEmpty() || isComment(trimmed)) {
            line.kind = Line::Kind::Other;
        } else if (trimmed.startsWith(QLatin1Char('[')) && close > 0
                   && (trimmed.mid(close + 1).trimmed().isEmpty() || isComment(trimmed.mid(close + 1).trimmed()))) {
            line.kind = Line::Kind::Section;
            line.name = trimmed.mid(1, close - 1).trimmed();
        } else if (equals > 0 && !trimmed.startsWith(QLatin1Char('['))) {
            line.kind = Line::Kind::Key;
            line.name = trimmed.left(equals).trimmed();
            line.value = unquote(trimmed.mid(equals + 1).trimmed());
        } else {
            // The line number counts from 1, and the quoted text is cut to 80 characters.
            failDamaged(fileName, QStringLiteral("строка %1 («%2») не является ни секцией, ни парой ключ=значение, ни комментарием")
                                      .arg(i + 1)
                                      .arg(line.text.left(80)));
        }
        lines.append(line);
    }
    return lines;
}

const IniFile::Line *IniFile::findKey(const QString &section, const QString &key) const
{
    // Once a matching header has been seen, the next header of any name ends the search. Keys
    // under a second header of the same name are never found, and the first key of a name wins.
    bool inSection = false;
    bool sectionSeen = false;
    for (const auto &line : m_lines) {
        if (line.kind == Line::Kind::Section) {
            if (sectionSeen)
                return nullptr; // only the first section of that name counts
            inSection = sameName(line.name, section);
            sectionSeen = inSection;
        } else if (inSection && line.kind == Line::Kind::Key && sameName(line.name, key)) {
            return &line;
        }
    }
    return nullptr;
}

void IniFile::apply(QList<Line> &lines, const Change &change)
{
    // Finds the first section of the name, the same one findKey and keys read.
    const auto sectionIt = std::find_if(lines.begin(), lines.end(), [&](const Line &l) {
        return l.kind == Line::Kind::Section && sameName(l.name, change.section);
    });
    Line keyLine{Line::Kind::Key, change.key + QLatin1Char('=') + change.value, change.key, change.value};
    if (sectionIt == lines.end()) {
        // A blank line is put before a new section unless the file is empty or already ends in a
        // blank line.
        if (!lines.isEmpty() && !lines.last().text.trimmed().isEmpty())
            lines.append(Line{});
        lines.append(Line{Line::Kind::Section, QLatin1Char('[') + change.section + QLatin1Char(']'), change.section, {}});
        lines.append(keyLine);
        return;
    }
    // insertAt follows the last key of the section, so a new key lands after it and before
    // trailing comments or blanks. In [A], x=1, ;c, [B] the new key goes in at index 2.
    qsizetype insertAt = (sectionIt - lines.begin()) + 1;
    for (qsizetype i = insertAt; i < lines.size() && lines.at(i).kind != Line::Kind::Section; ++i) {
        Line &line = lines[i];
        if (line.kind != Line::Kind::Key)
            continue;
        if (sameName(line.name, change.key)) {
            if (line.value != change.value) // an unchanged value keeps its line as it was written
                line = Line{Line::Kind::Key, line.name + QLatin1Char('=') + change.value, line.name, change.value};
            return;
        }
        insertAt = i + 1;
    }
    lines.insert(insertAt, keyLine);
}

QString IniFile::ReadString(const QString &section, const QString &key, const QString &defaultValue) const
{
    const Line *line = findKey(section, key);
    return line ? line->value : defaultValue;
}

int IniFile::ReadInteger(const QString &section, const QString &key, int defaultValue) const
{
    const QString text = ReadString(section, key);
    qsizetype i = 0;
    const bool negative = text.startsWith(QLatin1Char('-'));
    if (negative || text.startsWith(QLatin1Char('+')))
        ++i;
    qint64 value = 0;
    const qsizetype firstDigit = i;
    // Digits are read until the first non-digit, so "12abc" gives 12. The value is capped at
    // INT_MAX + 1, which stops overflow on long digit runs and still lets "-2147483648" reach
    // INT_MIN.
    for (; i < text.size() && text.at(i) >= QLatin1Char('0') && text.at(i) <= QLatin1Char('9'); ++i)
        value = std::min<qint64>(value * 10 + (text.at(i).unicode() - '0'), qint64(std::numeric_limits<int>::max()) + 1);
    // With no digit after the optional sign (an empty text included), the default is returned.
    if (i == firstDigit)
        return defaultValue;
    value = negative ? -value : value;
    return int(std::clamp<qint64>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

bool IniFile::ReadBool(const QString &section, const QString &key, bool defaultValue) const
{
    // Any nonzero integer is true, and a text with no digits gives the default.
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

double IniFile::ReadFloat(const QString &section, const QString &key, double defaultValue) const
{
    QString text = ReadString(section, key);
    // A comma is read as the decimal point, matching what formatFloat writes: "1,5" gives 1.5.
    // Infinite or NaN results fall back to the default.
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = QLocale::c().toDouble(text, &ok);
    return ok && std::isfinite(value) ? value : defaultValue;
}

void IniFile::WriteString(const QString &section, const QString &key, const QString &value)
{
    // Names must read back unchanged. A ']' would end the header early, '=' would split the key, a
    // leading '[' would look like a header, a leading ';' or '#' like a comment, and surrounding
    // spaces are trimmed by parse.
    if (section.trimmed().isEmpty() || section.contains(QLatin1Char(']')) || section != section.trimmed())
        throw Error(QStringLiteral("Недопустимое имя секции \"%1\" файла настроек").arg(section));
    if (key.trimmed().isEmpty() || key.contains(QLatin1Char('=')) || key != key.trimmed()
        || key.startsWith(QLatin1Char('[')) || isComment(key))
        throw Error(QStringLiteral("Недопустимое имя ключа \"%1\" файла настроек").arg(key));
    checkWritable(QStringLiteral("Секция"), section);
    checkWritable(QStringLiteral("Ключ"), key);
    checkWritable(QStringLiteral("Значение"), value);
    // Applying at once makes later reads on this object see the value; the queue replays it in
    // save.
    const Change change{section, key, value};
    apply(m_lines, change);
    m_pending.append(change);
}

void IniFile::WriteInteger(const QString &section, const QString &key, int value)
{
    WriteString(section, key, QString::number(value));
}

void IniFile::WriteBool(const QString &section, const QString &key, bool value)
{
    WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void IniFile::WriteFloat(const QString &section, const QString &key, double value, int significantDigits)
{
    WriteString(section, key, formatFloat(value, significantDigits));
}

QString IniFile::formatFloat(double value, int significantDigits)
{
    // 3.14159 with 3 digits gives "3,14". Large values may come out in exponent form such as
    // "1e+06", which ReadFloat still accepts.
    return QString::number(value, 'g', significantDigits).replace(QLatin1Char('.'), QLatin1Char(','));
}

bool IniFile::sectionExists(const QString &section) const
{
    return std::any_of(m_lines.begin(), m_lines.end(), [&](const Line &l) {
        return l.kind == Line::Kind::Section && sameName(l.name, section);
    });
}

bool IniFile::valueExists(const QString &section, const QString &key) const
{
    return findKey(section, key) != nullptr;
}

QStringList IniFile::sections() const
{
    QStringList names;
    // A repeated header is listed once, in the spelling of its first appearance.
    for (const auto &line : m_lines)
        if (line.kind == Line::Kind::Section && !names.contains(line.name, Qt::CaseInsensitive))
            names << line.name;
    return names;
}

QStringList IniFile::keys(const QString &section) const
{
    QStringList names;
    bool inSection = false;
    bool sectionSeen = false;
    for (const auto &line : m_lines) {
        if (line.kind == Line::Kind::Section) {
            // As in findKey, only the first matching section's keys are listed.
            if (sectionSeen)
                break;
            inSection = sameName(line.name, section);
            sectionSeen = inSection;
        } else if (inSection && line.kind == Line::Kind::Key && !names.contains(line.name, Qt::CaseInsensitive)) {
            names << line.name;
        }
    }
    return names;
}

void IniFile::save()
{
    // With nothing queued, the file is not touched.
    if (m_pending.isEmpty())
        return;
    // Rereading keeps changes others made since construction, and throws if the file is now
    // damaged.
    QList<Line> lines = readLines(m_fileName);
    for (const auto &change : std::as_const(m_pending))
        apply(lines, change);

    QString text;
    for (const auto &line : std::as_const(lines))
        text += line.text + QLatin1String("\r\n");
    const QByteArray bytes = ToCp1251(text);

    RegularSaveFile file(m_fileName);
    // On failure nothing in memory changes and the queue stays, so save can be tried again.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw Error(QStringLiteral("Не удалось записать файл настроек %1: %2")
                        .arg(nativePath(m_fileName), file.errorString()));
    // After a successful write, the merged lines become the in-memory state.
    m_lines = std::move(lines);
    m_pending.clear();
}

} // namespace zxf
