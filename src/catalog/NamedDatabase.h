#pragma once

// The three named databases and their SQLite files:
//
//   name            file (in its folder)       folder          tables
//   ZOVA_Catalog    "ZOVA_Catalog.sqlite"      CatalogDir      CatalogTables()
//   ZOVA_Registry   "ZOVA_Registry.sqlite"     RegistryDir     OrderListTable()
//   ZOVA_Report     "ZOVA_Report.sqlite"       ReportDir       ReportListTable()
//
// The program's connection to each carries the database name as its Qt connection name
// (QSqlDatabase::database("ZOVA_Catalog")). Tools and tests that open another folder at the
// same time pass a connection name of their own.
//
// Opening follows the program's rule: close the connection, point it at the folder's file,
// open. The folder must exist; a missing file is an error unless the caller asks to create it
// (then the file gets every table of that database; a new report database takes the rows of
// "Report.csv" in its folder when there is one, the report list an installation ships with its
// templates; a faulty one fails the creation and leaves no file).

#include "catalog/CatalogSchema.h"

#include <QSqlDatabase>
#include <QString>

namespace zxf {

class NamedDatabase
{
public:
    enum class Missing { Fail, Create };

    static QString name(NamedDatabaseId id);     // "ZOVA_Catalog"
    static QString fileName(NamedDatabaseId id); // "ZOVA_Catalog.sqlite"
    static QString filePath(NamedDatabaseId id, const QString &folder);

    // Opens (or reopens) the connection `connectionName` (default: the database name) on the
    // file of `id` in `folder`. Raises zxf::Error with the reason when the folder or the file
    // is missing (and `missing` is Fail) or SQLite refuses the file.
    static QSqlDatabase open(NamedDatabaseId id, const QString &folder, Missing missing = Missing::Fail,
                             const QString &connectionName = QString());
    // The program's form: the folder of the chosen configuration (CatalogDir, RegistryDir,
    // ReportDir) and the database name as connection name.
    static QString configuredFolder(NamedDatabaseId id);
    static QSqlDatabase openConfigured(NamedDatabaseId id, Missing missing = Missing::Fail)
    {
        return open(id, configuredFolder(id), missing);
    }
    // Closes the three connections of the program (at the end of the run).
    static void closeAll();

    // Creates a new database file at `path` with every table of `id`; the file must not exist.
    static QSqlDatabase create(NamedDatabaseId id, const QString &path, const QString &connectionName);
    // Closes the connection and removes it from Qt's list. Every QSqlQuery and model on it must
    // be gone by then.
    static void close(const QString &connectionName);
    static void close(NamedDatabaseId id) { close(name(id)); }
};

} // namespace zxf
