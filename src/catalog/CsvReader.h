#pragma once

#include "catalog/TableSource.h"

#include <QString>

namespace zxf {

// A CSV file as written by spreadsheets and database exports: UTF-8 with or without a byte
// order mark, comma separated, RFC 4180 quoting (a field in double quotes may hold commas, line
// breaks and doubled quotes), CR LF or LF line ends. The first record is the header of column
// names. Every record must have as many fields as the header; empty lines are skipped. An empty
// field is blank.
class CsvReader : public TableSource
{
public:
    // Reads the whole file; raises zxf::Error when it cannot be read, is not UTF-8 or has no header.
    explicit CsvReader(const QString &path);
    // Parses text already in memory (`name` is used in messages).
    CsvReader(const QString &name, const QByteArray &content);

    QString fileName() const override { return m_name; }
    QStringList columns() const override { return m_header; }
    bool next(SourceRow &row) override;

private:
    void start(const QByteArray &content);
    // Parses one record starting at m_pos; false at the end of the text.
    bool readRecord(QStringList &fields, int &firstLine);
    [[noreturn]] void fail(int line, const QString &problem) const;

    QString m_name;
    QString m_text;
    qsizetype m_pos = 0;
    int m_line = 1;
    QStringList m_header;
};

} // namespace zxf
