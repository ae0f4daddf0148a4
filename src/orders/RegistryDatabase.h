#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QUrl>

namespace zxf {

// Where the order registry table lives: the SQLite file of ZOVA_Registry in RegistryDir, or a
// PostgreSQL database when the configuration's sub-key holds the string value
// "ZXFRegistryDatabase" with a URI postgresql://user@host:port/dbname. The password is
// never part of the URI: libpq takes it from ~/.pgpass (or the file PGPASSFILE names).
class RegistryDatabase
{
public:
    struct Location
    {
        QString sqliteFolder; // used when uri is empty
        QUrl uri;
        bool isPostgres() const { return !uri.isEmpty(); }
        // The place for messages; never shows a password.
        QString describe() const;
    };

    // Raises zxf::Error for a URI that is not a PostgreSQL one or carries a password.
    static Location FromUri(const QString &uri);
    static Location ForSqliteFolder(const QString &folder) { return {folder, {}}; }
    // The current configuration's registry (ConfigName and RegistryDir).
    static Location ForCurrentConfig();

    // Opens the connection and creates the table with its indexes when it is missing; raises
    // zxf::Error with the reason.
    static QSqlDatabase Open(const Location &location, const QString &connectionName);
    static void Close(const QString &connectionName);

    static bool IsPostgres(const QSqlDatabase &db);
};

} // namespace zxf
