#include "catalog/CsvReader.h"

#include "core/Error.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace zxf {

CsvReader::CsvReader(const QString &path) : m_name(QFileInfo(path).fileName())
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("%1: не удалось прочитать файл (%2)").arg(m_name, file.errorString()));
    start(file.readAll());
}

CsvReader::CsvReader(const QString &name, const QByteArray &content) : m_name(name)
{
    start(content);
}

void CsvReader::start(const QByteArray &content)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    m_text = decoder(content);
    if (decoder.hasError())
        throw Error(QStringLiteral("%1: текст не в кодировке UTF-8").arg(m_name));
    if (m_text.startsWith(QChar(0xFEFF)))
        m_pos = 1;
    int line = 0;
    QStringList header;
    if (!readRecord(header, line) || (header.size() == 1 && header.first().trimmed().isEmpty()))
        throw Error(QStringLiteral("%1: нет строки заголовка").arg(m_name));
    for (auto &name : header)
        name = name.trimmed();
    m_header = header;
}

bool CsvReader::next(SourceRow &row)
{
    QStringList fields;
    int line = 0;
    while (readRecord(fields, line)) {
        const bool emptyLine = fields.size() == 1 && fields.first().isNull();
        if (emptyLine)
            continue;
        if (fields.size() != m_header.size())
            fail(line, QStringLiteral("полей %1, а в заголовке %2").arg(fields.size()).arg(m_header.size()));
        row.row = line;
        row.values = std::move(fields);
        return true;
    }
    return false;
}

// An unquoted empty field comes back as a null QString, a quoted one ("") as an empty one;
// both are blank to the import, the difference only tells an empty line from a record.
bool CsvReader::readRecord(QStringList &fields, int &firstLine)
{
    fields.clear();
    if (m_pos >= m_text.size())
        return false;
    firstLine = m_line;
    const QChar *text = m_text.constData();
    const qsizetype size = m_text.size();
    QString field;
    bool quoted = false;
    for (;;) {
        if (m_pos < size && text[m_pos] == QLatin1Char('"') && field.isNull() && !quoted) {
            quoted = true;
            field = QLatin1String("");
            ++m_pos;
            for (;;) {
                if (m_pos >= size)
                    fail(firstLine, QStringLiteral("не закрыта кавычка"));
                const QChar c = text[m_pos++];
                if (c == QLatin1Char('"')) {
                    if (m_pos < size && text[m_pos] == QLatin1Char('"')) {
                        field += c;
                        ++m_pos;
                        continue;
                    }
                    break;
                }
                if (c == QLatin1Char('\n'))
                    ++m_line;
                field += c;
            }
            continue;
        }
        const QChar c = m_pos < size ? text[m_pos] : QChar(u'\n');
        const bool endOfLine = c == QLatin1Char('\n') || (c == QLatin1Char('\r') && (m_pos + 1 >= size || text[m_pos + 1] == QLatin1Char('\n')));
        if (c == QLatin1Char(',') || endOfLine) {
            fields << field;
            field = QString();
            quoted = false;
            if (c == QLatin1Char(',')) {
                ++m_pos;
                continue;
            }
            m_pos += (c == QLatin1Char('\r')) ? 2 : 1;
            ++m_line;
            return true;
        }
        if (quoted)
            fail(m_line, QStringLiteral("после закрывающей кавычки ожидалась запятая"));
        if (field.isNull())
            field = QLatin1String("");
        field += c;
        ++m_pos;
    }
}

void CsvReader::fail(int line, const QString &problem) const
{
    throw Error(QStringLiteral("%1, строка %2: %3").arg(m_name).arg(line).arg(problem));
}

} // namespace zxf
