#pragma once

#include "catalog/SourceFile.h"
#include "catalog/TableSource.h"

#include <QByteArray>
#include <QString>
#include <QStringDecoder>
#include <QVarLengthArray>

namespace zxf {

// A CSV file as written by spreadsheets and database exports: UTF-8 with or without a byte
// order mark, comma separated, RFC 4180 quoting (a field in double quotes may hold commas, line
// breaks and doubled quotes), CR LF or LF line ends. The first record is the header of column
// names. Every record must have as many fields as the header; empty lines are skipped. An empty
// field is blank.
//
// The file is read as a stream through a buffer that holds one record at most: a file over
// 1 GiB or a record (a line, or the lines of one quoted field) over 1 MiB is refused.
class CsvReader : public TableSource
{
public:
    static constexpr qint64 MaxFileBytes = qint64(1) << 30;
    static constexpr qsizetype MaxRecordBytes = qsizetype(1) << 20;

    // Reads the header; raises zxf::Error when the file cannot be read, is too large, is not
    // UTF-8 or has no header.
    explicit CsvReader(const QString &path);

    QString fileName() const override { return m_name; }
    QStringList columns() const override { return m_header; }
    bool next(SourceRow &row) override;

private:
    // A field's bytes, from the start of the record; a quoted field without its quotes.
    struct Span
    {
        qsizetype begin = 0;
        qsizetype end = 0;
        bool quoted = false;
    };

    // Parses the next record; false at the end of the file.
    bool readRecord(QStringList &fields, int &firstLine);
    // The byte `offset` bytes into the current record, reading on as needed; -1 at the end of
    // the file.
    int byteAt(qsizetype offset);
    bool endsLine(int c, qsizetype offset);
    bool readChunk();
    QString fieldText(const Span &span);
    [[noreturn]] void fail(int line, const QString &problem) const;
    [[noreturn]] void failTooLarge() const;

    QString m_name;
    SourceFile m_source;
    QByteArray m_buffer;
    qsizetype m_recordStart = 0; // in m_buffer
    qint64 m_bytesRead = 0;
    bool m_atEnd = false;
    int m_line = 1;
    QStringDecoder m_decoder;
    QVarLengthArray<Span, 32> m_spans;
    QStringList m_header;
};

} // namespace zxf
