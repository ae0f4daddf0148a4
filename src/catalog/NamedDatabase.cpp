/*
 * Opens and creates the program's three SQLite databases by ID. name gives both the connection
 * name and the file's base name, and filePath places the file in a folder. open checks the folder
 * and the file, then points a Qt connection at the file; create builds a new file with the ID's
 * tables. Both go through connectionFor, which reuses an existing connection of that name, and
 * openOrThrow, which sets a busy timeout and probes sqlite_master. A creation that fails after the
 * file appears closes and deletes it. close releases its handle before removing the connection
 * from Qt's list.
 */
#include "catalog/NamedDatabase.h"

#include "catalog/CatalogImport.h"
#include "catalog/CsvReader.h"
#include "config/InstallConfig.h"
#include "core/Error.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

namespace zxf {

namespace {

QSqlDatabase connectionFor(const QString &connectionName, const QString &path)
{
    // An existing connection is fetched without opening it (second argument false), then closed
    // and has its connect options cleared. This way a reopen onto another folder carries nothing
    // over from the previous file.
    QSqlDatabase db = QSqlDatabase::contains(connectionName)
        ? QSqlDatabase::database(connectionName, false)
        : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
    db.close();
    db.setConnectOptions();
    db.setDatabaseName(path);
    return db;
}

void openOrThrow(QSqlDatabase &db, NamedDatabaseId id, const QString &path)
{
    if (!db.open())
        throw Error(QStringLiteral("Не удалось открыть базу данных %1 (%2): %3")
                        .arg(NamedDatabase::name(id), QDir::toNativeSeparators(path), db.lastError().text()));
    // Fail instead of waiting forever when another program holds the file; the probe makes a
    // file that is not a database fail here rather than at the first table.
    QSqlQuery q(db);
    q.exec(QStringLiteral("PRAGMA busy_timeout = 5000"));
    if (!q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"))) {
        const QString reason = q.lastError().text();
        // The query is released before the connection closes, so no statement is still active on
        // it.
        q = QSqlQuery();
        db.close();
        throw Error(QStringLiteral("Не удалось открыть базу данных %1 (%2): %3")
                        .arg(NamedDatabase::name(id), QDir::toNativeSeparators(path), reason));
    }
}

// The report list a new report database starts with: "Report.csv" beside it, as an installation
// ships it with its templates. (The catalog folder's CSV files are the vendor catalog's source,
// converted only by the import.)
void seedReportList(QSqlDatabase &db, const QString &path)
{
    const TableDef &table = ReportListTable();
    // The CSV is looked up in the same folder as the new database file, named after the report
    // table.
    const QString csv = QFileInfo(path).dir().filePath(table.name + QStringLiteral(".csv"));
    if (!QFileInfo(csv).isFile())
        return;
    // Constructing the reader already reads the header and can throw before the transaction
    // starts; create's catch then removes the file.
    CsvReader source(csv);
    if (!db.transaction())
        throw Error(QStringLiteral("Не удалось заполнить таблицу %1").arg(table.fileName));
    // The whole import runs in one transaction. Any exception rolls it back and is rethrown, so a
    // faulty CSV leaves no partial rows.
    try {
        CatalogImport::importTable(db, table, source);
    } catch (...) {
        db.rollback();
        throw;
    }
    db.commit();
}

} // namespace

QString NamedDatabase::name(NamedDatabaseId id)
{
    switch (id) {
    case NamedDatabaseId::Catalog: return QStringLiteral("ZOVA_Catalog");
    case NamedDatabaseId::Registry: return QStringLiteral("ZOVA_Registry");
    case NamedDatabaseId::Report: return QStringLiteral("ZOVA_Report");
    }
    // Reached only for a value outside the enum, which gets an empty name.
    return {};
}

QString NamedDatabase::fileName(NamedDatabaseId id)
{
    return name(id) + QLatin1String(".sqlite");
}

QString NamedDatabase::filePath(NamedDatabaseId id, const QString &folder)
{
    return QDir(folder).filePath(fileName(id));
}

QSqlDatabase NamedDatabase::open(NamedDatabaseId id, const QString &folder, Missing missing,
                                 const QString &connectionName)
{
    // An empty connectionName selects the default, the database name itself.
    const QString connection = connectionName.isEmpty() ? name(id) : connectionName;
    const QString path = filePath(id, folder);
    // The folder is checked first, so a missing folder is reported as such even with
    // Missing::Create, since no file could be created there.
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        throw Error(QStringLiteral("Не удалось открыть базу данных %1: нет папки %2")
                        .arg(name(id), QDir::toNativeSeparators(folder)));
    if (!QFileInfo::exists(path)) {
        if (missing == Missing::Fail)
            throw Error(QStringLiteral("Не удалось открыть базу данных %1: нет файла %2")
                            .arg(name(id), QDir::toNativeSeparators(path)));
        // create repeats the existence check on the same path and raises if the file appeared in
        // between.
        return create(id, path, connection);
    }
    QSqlDatabase db = connectionFor(connection, path);
    openOrThrow(db, id, path);
    return db;
}

QSqlDatabase NamedDatabase::create(NamedDatabaseId id, const QString &path, const QString &connectionName)
{
    if (QFileInfo::exists(path))
        throw Error(QStringLiteral("Файл %1 уже существует").arg(QDir::toNativeSeparators(path)));
    QSqlDatabase db = connectionFor(connectionName, path);
    openOrThrow(db, id, path);
    try {
        CreateSchema(db, TablesOf(id));
        if (id == NamedDatabaseId::Report)
            seedReportList(db, path);
    } catch (...) {
        // The connection is closed before the remove, so SQLite has released the file.
        db.close();
        QFile::remove(path);
        throw;
    }
    return db;
}

QString NamedDatabase::configuredFolder(NamedDatabaseId id)
{
    switch (id) {
    case NamedDatabaseId::Catalog: return CatalogDir();
    case NamedDatabaseId::Registry: return RegistryDir();
    case NamedDatabaseId::Report: return ReportDir();
    }
    return {};
}

void NamedDatabase::closeAll()
{
    // The connections are closed by database name, so connections that tools or tests opened under
    // their own names stay open.
    for (auto id : {NamedDatabaseId::Catalog, NamedDatabaseId::Registry, NamedDatabaseId::Report})
        close(id);
}

void NamedDatabase::close(const QString &connectionName)
{
    if (!QSqlDatabase::contains(connectionName))
        return;
    {
        // The handle lives in its own block, so it is destroyed before removeDatabase. Qt warns,
        // and queries on the connection stop working, if a handle to it still exists when it is
        // removed.
        QSqlDatabase db = QSqlDatabase::database(connectionName, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(connectionName);
}

} // namespace zxf
