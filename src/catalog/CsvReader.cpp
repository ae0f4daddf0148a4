#include "catalog/CsvReader.h"

#include "core/Error.h"

#include <QFileInfo>

namespace zxf {

namespace {

constexpr qsizetype ChunkBytes = 64 * 1024;

} // namespace

CsvReader::CsvReader(const QString &path)
    : m_name(QFileInfo(path).fileName())
    , m_source(SourceFile::open(path))
    , m_decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom)
{
    if (m_source.size > MaxFileBytes)
        failTooLarge();
    if (byteAt(0) == 0xEF && byteAt(1) == 0xBB && byteAt(2) == 0xBF)
        m_recordStart = 3;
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
    m_spans.clear();
    firstLine = m_line;
    qsizetype at = 0;
    int c = byteAt(at);
    if (c < 0)
        return false;
    // Takes the byte at `at` into the record and moves to the next one.
    const auto take = [&] {
        if (at >= MaxRecordBytes)
            fail(firstLine, QStringLiteral("строка длиннее 1 МиБ"));
        c = byteAt(++at);
    };
    for (;;) {
        Span span{at, at, false};
        if (c == '"') {
            span.quoted = true;
            take();
            span.begin = at;
            for (;;) {
                if (c < 0)
                    fail(firstLine, QStringLiteral("не закрыта кавычка"));
                if (c == '"') {
                    if (byteAt(at + 1) != '"')
                        break;
                    take(); // a doubled quote, undoubled when the field is decoded
                } else if (c == '\n') {
                    ++m_line;
                }
                take();
            }
            span.end = at;
            take();
            if (c != ',' && !endsLine(c, at))
                fail(m_line, QStringLiteral("после закрывающей кавычки ожидалась запятая"));
        } else {
            while (c != ',' && !endsLine(c, at))
                take();
            span.end = at;
        }
        m_spans.append(span);
        if (c != ',')
            break;
        take();
    }
    if (c >= 0)
        at += (c == '\r' && byteAt(at + 1) == '\n') ? 2 : 1;
    ++m_line;
    for (const Span &span : m_spans)
        fields << fieldText(span);
    m_recordStart += at;
    return true;
}

int CsvReader::byteAt(qsizetype offset)
{
    while (m_recordStart + offset >= m_buffer.size()) {
        if (!readChunk())
            return -1;
    }
    return quint8(m_buffer.at(m_recordStart + offset));
}

// A line ends at LF, at CR LF, at a CR that is the file's last byte and at the end of the
// file; another CR is text.
bool CsvReader::endsLine(int c, qsizetype offset)
{
    if (c == '\r') {
        const int next = byteAt(offset + 1);
        return next == '\n' || next < 0;
    }
    return c < 0 || c == '\n';
}

bool CsvReader::readChunk()
{
    if (m_atEnd)
        return false;
    m_buffer.remove(0, m_recordStart);
    m_recordStart = 0;
    const qsizetype kept = m_buffer.size();
    m_buffer.resize(kept + ChunkBytes);
    const size_t got = std::fread(m_buffer.data() + kept, 1, size_t(ChunkBytes), m_source.file.get());
    m_buffer.resize(kept + qsizetype(got));
    if (std::ferror(m_source.file.get()))
        throw Error(QStringLiteral("%1: не удалось прочитать файл").arg(m_name));
    m_bytesRead += qint64(got); // the file may have grown since it was opened
    if (m_bytesRead > MaxFileBytes)
        failTooLarge();
    m_atEnd = got == 0;
    return !m_atEnd;
}

QString CsvReader::fieldText(const Span &span)
{
    if (span.begin == span.end)
        return span.quoted ? QString(QLatin1String("")) : QString();
    QByteArrayView bytes(m_buffer.constData() + m_recordStart + span.begin, span.end - span.begin);
    QByteArray unquoted;
    if (span.quoted && bytes.indexOf('"') >= 0) {
        unquoted = bytes.toByteArray().replace("\"\"", "\"");
        bytes = unquoted;
    }
    QString text = m_decoder(bytes);
    if (m_decoder.hasError())
        throw Error(QStringLiteral("%1: текст не в кодировке UTF-8").arg(m_name));
    return text;
}

void CsvReader::fail(int line, const QString &problem) const
{
    throw Error(QStringLiteral("%1, строка %2: %3").arg(m_name).arg(line).arg(problem));
}

void CsvReader::failTooLarge() const
{
    throw Error(QStringLiteral("%1: файл больше 1 ГиБ").arg(m_name));
}

} // namespace zxf
