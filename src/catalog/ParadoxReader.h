#pragma once

#include "catalog/TableSource.h"

#include <QByteArray>
#include <QString>

struct px_doc;

namespace zxf {

// A vendor's Paradox table (.DB) read with pxlib. Alpha fields are code page 1251 text; BCD
// fields come as exact decimal text, dates as the day count since 30.12.1899. pxlib's errors
// never reach the terminal: they become zxf::Error naming the file.
class ParadoxReader : public TableSource
{
public:
    explicit ParadoxReader(const QString &path);
    ~ParadoxReader() override;
    ParadoxReader(const ParadoxReader &) = delete;
    ParadoxReader &operator=(const ParadoxReader &) = delete;

    QString fileName() const override { return m_name; }
    QStringList columns() const override { return m_columns; }
    bool next(SourceRow &row) override;

private:
    static void onPxError(px_doc *doc, int level, const char *message, void *self);
    [[noreturn]] void fail(const QString &problem) const;
    QString fieldText(int field, char *data);

    QString m_name;
    px_doc *m_doc = nullptr;
    QString m_pxError;
    QStringList m_columns;
    QByteArray m_record;
    int m_count = 0;
    int m_next = 0;
};

} // namespace zxf
