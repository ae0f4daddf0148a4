#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>

namespace zxf {

// Finds the references of a catalog that lead nowhere, so a vendor can mend the catalog before
// users meet the engine's messages: set elements without an element row, element articles
// without a catalog article, striker, cover and accessory rows naming missing articles or
// elements, composite parts without elements. A blank reference counts as dangling too.
class CatalogCheck
{
public:
    struct Finding
    {
        QString fileName; // "FrnSet.DB"
        int row = 0;      // rowid: the row's place in the vendor's file after an import (1 = first)
        QString text;     // "ID \"K1\", Item \"X\": нет элемента \"X\" в FrnItem.DB"
    };

    // Every dangling reference, table by table in the data module's order, rows in file order.
    // Raises zxf::Error when a table cannot be read.
    static QList<Finding> run(const QSqlDatabase &db);
};

} // namespace zxf
