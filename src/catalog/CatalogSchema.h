#pragma once

// The tables of the catalog (database ZOVA_Catalog), of the order registry (ZOVA_Registry) and
// the report list (ZOVA_Report):
// every column with its type and size, the primary key, the secondary indexes and the record
// order each table is read in. Everything that creates, checks, imports or reads these tables
// goes through the definitions below.
//
// Storage (SQLite, one file per named database, see NamedDatabase.h):
//   * table name = the vendor's file name without extension ("FrnSet" for "FrnSet.DB",
//     "COLORSET", "SysColor", "OrderLst"); column names exactly as the vendor tables have them.
//     Many are SQL key words ("Group", "Key", "Use", "Default", ...): always quote them, e.g.
//     with QuoteName() below.
//   * column types (declared type in the SQLite file, the affinity it gives):
//       alpha n  -> VARCHAR(n)         text, at most n characters of code page 1251
//       short    -> SMALLINT           integer
//       long     -> INTEGER            integer
//       autoinc  -> INTEGER            integer; the import numbers blank/missing ones
//       BCD s    -> DECIMALTEXT(32,s)  TEXT: the exact decimal written with '.' and exactly
//                                      s digits after it ("12.50", "-0.0001", "0.00");
//                                      never a binary float, so rates and prices stay exact
//       money    -> DOUBLE             real
//       date     -> DOUBLE             real: days since 30.12.1899, fraction = time of day
//     Blank fields do not exist in a catalog file: every column is NOT NULL with the blank
//     as its default (0, "0.00" for BCD, the empty text), so a row added without some
//     columns gets blanks in them.
//   * record order: the primary key columns (or the stated leading columns, e.g. CatalogID),
//     then the hidden rowid. rowid is the row's position in the vendor's file, so a table
//     without a key keeps the vendor's row order, and rows with equal leading columns keep it
//     too. Text keys are ordered by SQLite's binary comparison of UTF-8, which equals the
//     order of code page 1251 bytes for Latin and Cyrillic letters except Ё/ё and a few
//     signs; readers that need the exact byte order (the in-memory catalog) sort themselves.
//   * "a table with a wrong structure": the table is missing, or one of the columns below is
//     missing or has another declared type (see StructureProblem). Extra columns are allowed.
//
// Reading a table in its record order:   QSqlQuery q(db); q.exec(table.selectSql());
// Reading one column by name:            q.value(QStringLiteral("Price"))

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace zxf {

enum class NamedDatabaseId { Catalog, Registry, Report };

enum class FieldType {
    Alpha,   // size = width in characters
    Short,   // 16-bit signed
    Long,    // 32-bit signed
    Bcd,     // size = digits after the decimal point (precision 32)
    Money,   // 8-byte floating point amount
    Date,    // day count since 30.12.1899
    AutoInc, // 32-bit, assigned by the table
};

struct FieldDef
{
    QString name;
    FieldType type = FieldType::Short;
    int size = 0;

    bool isText() const { return type == FieldType::Alpha; }
    bool isInteger() const { return type == FieldType::Short || type == FieldType::Long || type == FieldType::AutoInc; }
    QString sqlType() const; // declared type in the SQLite file, e.g. "VARCHAR(30)"
};

struct IndexDef
{
    QString name;        // "SysIndex"; stored as <table>_<name> (index names are per database)
    QStringList columns; // in index order
    bool caseInsensitive = false;
};

struct TableDef
{
    QString name;     // table name in the database: "FrnSet"
    QString fileName; // the vendor's file name, as every message writes it: "FrnSet.DB"
    NamedDatabaseId database = NamedDatabaseId::Catalog;
    QList<FieldDef> fields;    // physical order
    QStringList primaryKey;    // key columns in key order; empty = no key
    QStringList orderColumns;  // leading columns of the record order (rowid follows)
    QList<IndexDef> indexes;   // secondary indexes

    const FieldDef *field(const QString &column) const; // exact name; nullptr if none
    int fieldIndex(const QString &column) const;        // -1 if none
    // " ORDER BY "ID", rowid" (with the leading blank), or " ORDER BY rowid".
    QString orderByClause() const;
    // SELECT of every column in physical order, in the record order.
    QString selectSql() const;
    QString createSql() const;
    QStringList createIndexSql() const;
};

// The catalog tables in the order the data module opens them (COLORSET first, FrnItoI last).
const QList<TableDef> &CatalogTables();
// The order registry table "OrderLst".
const TableDef &OrderListTable();
// The report list "Report" of ZOVA_Report.
const TableDef &ReportListTable();
// Every table of a named database.
QList<TableDef> TablesOf(NamedDatabaseId database);
// A catalog, registry or report list table by table name or file name ("frnset", "FrnSet.DB"),
// ignoring case.
const TableDef *FindTable(const QString &nameOrFile);

// "\"Group\"": a column or table name quoted for SQL.
QString QuoteName(const QString &name);

// Creates the tables with their keys and indexes in an open database (inside one
// transaction). Raises zxf::Error with the database's message when that fails.
void CreateSchema(QSqlDatabase &db, const QList<TableDef> &tables);

// Empty when the table exists with every column of its definition at its declared type;
// otherwise the reason, in Russian, as the database layer's part of the open-error message.
QString StructureProblem(const QSqlDatabase &db, const TableDef &table);

// "Ошибка открытия файла [FrnSet.DB]\r\n(detail)"
QString TableOpenErrorText(const TableDef &table, const QString &detail);

// Raises zxf::Error(TableOpenErrorText(...)) when StructureProblem finds something.
void CheckTableStructure(const QSqlDatabase &db, const TableDef &table);

} // namespace zxf
