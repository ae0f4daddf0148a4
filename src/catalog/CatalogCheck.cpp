/*
 * Checks a catalog database for references that lead nowhere. run first passes each table that a
 * reference touches to CheckTableStructure, then goes through References in array order. For each
 * entry, danglingRows runs one SQL query that selects the rows of the referring table that have no
 * matching row in the target table. It turns each such row into a Finding that carries the file
 * name, the rowid and the values that identify the row.
 */
#include "catalog/CatalogCheck.h"

#include "catalog/CatalogSchema.h"
#include "core/Error.h"

#include <QSqlError>
#include <QSqlQuery>

namespace zxf {

namespace {

// One link to check: every value in table.column must appear in target.targetColumn, and missing
// is the noun that the message uses for the absent row.
struct Reference
{
    const char *table;
    const char *column;
    const char *target;
    const char *targetColumn;
    const char *missing; // what is missing: "элемента", "артикула"
};

// In the order of the tables in the catalog.
const Reference References[] = {
    {"FrnSet", "ID", "FrnComp", "ID", "комплекта"},
    {"FrnSet", "Item", "FrnItem", "ID", "элемента"},
    {"FrnArt", "ID", "FrnItem", "ID", "элемента"},
    {"FrnArt", "CatalogID", "Catalog", "ID", "артикула"},
    {"FrnSchl", "CatalogID", "Catalog", "ID", "артикула"},
    {"FrnSchl", "Item", "FrnItem", "ID", "элемента"},
    {"FrnDop", "CatalogID", "Catalog", "ID", "артикула"},
    {"FrnDop", "AccessoryID", "Catalog", "ID", "артикула"},
    {"FrnAbd", "CatalogID", "Catalog", "ID", "артикула"},
    {"FrnAbd", "AccessoryID", "Catalog", "ID", "артикула"},
    {"FrnItoI", "ID", "FrnItem", "ID", "элемента"},
    {"FrnItoI", "Item", "FrnItem", "ID", "элемента"},
};

// The columns that tell the vendor which row is meant.
QStringList identifyingColumns(const TableDef &table, const QString &column)
{
    // A row is named by its primary key, or failing that by the table's order columns, or failing
    // that by its first field. The checked column is appended when it is not already among these,
    // so the message always shows the value that dangles.
    QStringList columns = table.primaryKey.isEmpty() ? table.orderColumns : table.primaryKey;
    if (columns.isEmpty())
        columns << table.fields.first().name;
    if (!columns.contains(column))
        columns << column;
    return columns;
}

QList<CatalogCheck::Finding> danglingRows(const QSqlDatabase &db, const Reference &ref)
{
    // Both lookups are dereferenced without a check, so every name in References must be a table
    // that FindTable knows.
    const TableDef &table = *FindTable(QString::fromLatin1(ref.table));
    const TableDef &target = *FindTable(QString::fromLatin1(ref.target));
    const QString column = QString::fromLatin1(ref.column);
    const QStringList shown = identifyingColumns(table, column);
    QStringList selected;
    for (const auto &c : shown)
        selected << QStringLiteral("t.") + QuoteName(c);
    // Column 0 of the result is rowid and the shown columns start at 1, which is why the loop
    // below reads i + 1. A NULL in the column equals nothing, so NOT EXISTS reports such a row as
    // dangling.
    const QString sql = QStringLiteral("SELECT t.rowid, %2 FROM %1 t "
                                       "WHERE NOT EXISTS (SELECT 1 FROM %3 r WHERE r.%4 = t.%5) ORDER BY t.rowid")
                            .arg(QuoteName(table.name), selected.join(QLatin1String(", ")), QuoteName(target.name),
                                 QuoteName(QString::fromLatin1(ref.targetColumn)), QuoteName(column));
    QSqlQuery q(db);
    // A failed query raises Error, which ends the whole run with no findings returned.
    if (!q.exec(sql))
        throw Error(TableOpenErrorText(table, q.lastError().text()));
    QList<CatalogCheck::Finding> findings;
    while (q.next()) {
        QStringList where;
        QString value;
        // Example: for FrnSet.Item with key ID, shown is ID and Item, so a row with ID "K1" and
        // Item "X" gives the text in the header's example.
        for (int i = 0; i < shown.size(); ++i) {
            where << QStringLiteral("%1 \"%2\"").arg(shown.at(i), q.value(i + 1).toString());
            if (shown.at(i) == column)
                value = q.value(i + 1).toString();
        }
        findings << CatalogCheck::Finding{
            table.fileName, q.value(0).toInt(),
            QStringLiteral("%1: нет %2 \"%3\" в %4")
                .arg(where.join(QLatin1String(", ")), QString::fromUtf8(ref.missing), value, target.fileName)};
    }
    return findings;
}

} // namespace

QList<CatalogCheck::Finding> CatalogCheck::run(const QSqlDatabase &db)
{
    // These nine names are exactly the tables that References uses, and all of them are checked
    // before any reference query is built on their columns.
    for (const char *name : {"FrnComp", "FrnItem", "Catalog", "FrnSet", "FrnArt", "FrnSchl", "FrnDop", "FrnAbd", "FrnItoI"})
        CheckTableStructure(db, *FindTable(QString::fromLatin1(name)));
    QList<Finding> findings;
    // The findings are appended reference by reference, and within one reference they stay in
    // rowid order.
    for (const auto &ref : References)
        findings += danglingRows(db, ref);
    return findings;
}

} // namespace zxf
