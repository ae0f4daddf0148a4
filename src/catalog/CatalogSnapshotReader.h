#pragma once

#include "catalog/CatalogSnapshot.h"
#include "catalog/CatalogTableCursor.h"

#include <QSqlDatabase>
#include <future>
#include <memory>
#include <optional>

namespace zxf {

struct TableDef;

// Reads the catalog tables of an open database into a new CatalogSnapshot: the columns the
// program uses, each table in its record order with text keys ordered by their code page
// 1251 bytes. Only committed data is read. A table that is missing or has a wrong structure stays empty and its open
// error is recorded in the snapshot.
class CatalogSnapshotReader
{
public:
    explicit CatalogSnapshotReader(const QSqlDatabase &db);

    std::shared_ptr<CatalogSnapshot> read();

private:
    // The article variants read on a second thread, each with its own connection.
    struct VariantsAside
    {
        std::optional<CatalogTableCursor::Source> source;
        QString error;
        std::future<std::vector<ElementArticleRow>> rows; // last: joined before the others go
    };

    void startVariantsAside(VariantsAside &aside);
    std::vector<ElementArticleRow> takeVariants(VariantsAside &aside);
    template <class Row, class Columns>
    std::vector<Row> readTable(const QString &tableName, const Columns &columns);
    template <class Row, class Columns, class KeyOf>
    std::vector<Row> readSorted(const QString &tableName, const Columns &columns, KeyOf keyOf);
    bool checkStructure(const TableDef &table);
    void recordError(const TableDef &table, const QString &detail);

    QSqlDatabase m_db;
    CatalogSnapshot *m_snapshot = nullptr;
    const CatalogTableCursor::Source *m_source = nullptr;
};

} // namespace zxf
