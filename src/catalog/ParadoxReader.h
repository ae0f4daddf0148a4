#pragma once

#include "catalog/ParadoxLayout.h"
#include "catalog/SourceFile.h"
#include "catalog/TableSource.h"

#include <QByteArray>
#include <QString>

#include <memory>

struct px_doc;

namespace zxf {

// A vendor's Paradox table (.DB) read with pxlib. Alpha fields are code page 1251 text; BCD
// fields come as exact decimal text, dates as the day count since 30.12.1899. The file's
// layout is checked before pxlib reads its header (ParadoxLayout), and records are read block
// by block along the checked chain. pxlib's errors never reach the terminal: they become
// zxf::Error naming the file.
class ParadoxReader : public TableSource
{
public:
    explicit ParadoxReader(const QString &path);
    // Reads an open file; `name` is used in messages.
    ParadoxReader(const QString &name, SourceFile source);
    ParadoxReader(const ParadoxReader &) = delete; // pxlib reports its errors to this object
    ParadoxReader &operator=(const ParadoxReader &) = delete;

    QString fileName() const override { return m_name; }
    QStringList columns() const override { return m_columns; }
    bool next(SourceRow &row) override;

private:
    struct PxDocDeleter
    {
        void operator()(px_doc *doc) const;
    };

    static void onPxError(px_doc *doc, int level, const char *message, void *self);
    [[noreturn]] void fail(const QString &problem) const;
    void checkFields();
    void readBlock(const ParadoxLayout::Block &block);
    QString fieldText(int field, char *data);

    QString m_name;
    SourceFile m_source;
    ParadoxLayout m_layout;
    std::unique_ptr<px_doc, PxDocDeleter> m_doc; // freed also when the constructor fails
    QString m_pxError;
    QStringList m_columns;
    QByteArray m_block;       // the records of the current block
    int m_blockIndex = -1;    // in m_layout.blocks
    int m_recordInBlock = 0;
    int m_next = 0;           // records read so far
};

} // namespace zxf
