#pragma once

#include "catalog/CatalogSchema.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariantMap>

namespace zxf {

// Appends rows to one catalog table of an open database through one prepared INSERT, each
// value stored the way the schema keeps its column (BCD as an exact decimal text with its
// digits, integers as integers). Columns not given get their blank value: 0, "0.00", or the
// empty text; an autoincrement column not given is numbered 1, 2, ... in insertion order. Used to build catalogs in code (test fixtures, synthetic benchmark catalogs).
class CatalogTableWriter
{
public:
    // Raises zxf::Error when the table is not a catalog table or the INSERT cannot be prepared.
    CatalogTableWriter(const QSqlDatabase &db, const QString &tableName);

    // Raises zxf::Error for a column the table does not have or a refused row.
    void insert(const QVariantMap &values);

private:
    QVariant stored(const FieldDef &field, const QVariant &value) const;

    const TableDef *m_table = nullptr;
    QSqlQuery m_query;
    int m_nextKey = 1;
};

} // namespace zxf
