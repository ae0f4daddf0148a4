/*
 * Opens the order registry on SQLite or PostgreSQL under a connection name and makes sure the
 * "OrderLst" table exists, with filled key columns, before anyone reads it. Open picks the driver
 * from the Location. Both paths create the table when it is missing and then run bringUpToDate,
 * which adds the key columns and their indexes under a RegistryTransaction and fills empty keys in
 * batches. Table creation on PostgreSQL is serialized by an advisory lock; on SQLite a failed
 * creation is followed by a second check for the table. A Location comes from a URI that FromUri
 * checks, or from the configuration's stored value, with the SQLite folder as the fallback.
 */
#include "RegistryDatabase.h"

#include "RegistryKey.h"
#include "RegistryStatement.h"
#include "RegistryTransaction.h"
#include "catalog/CatalogSchema.h"
#include "catalog/NamedDatabase.h"
#include "config/InstallConfig.h"
#include "core/Error.h"
#include "core/UserStore.h"

#include <QDir>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUrlQuery>

#include <algorithm>

namespace zxf {

namespace {

// Name of the string value, under the configuration's sub-key, that holds a PostgreSQL URI.
const QString RegistryValue = QStringLiteral("ZXFRegistryDatabase");

bool isKeyColumn(const QString &column)
{
    const auto &keys = RegistryKeyColumns();
    return std::any_of(keys.begin(), keys.end(), [&](const RegistryKeyColumn &key) { return key.key == column; });
}

QString postgresType(const FieldDef &field)
{
    // Maps the field types of the table definition. Money and Date are stored as doubles, and for
    // Bcd the field size becomes the scale of NUMERIC(32, size).
    switch (field.type) {
    case FieldType::Alpha:
        // The keys compare by code points, as SQLite compares them, whatever the server's locale.
        return QStringLiteral("VARCHAR(%1)%2").arg(field.size).arg(isKeyColumn(field.name) ? QStringLiteral(" COLLATE \"C\"") : QString());
    case FieldType::Short: return QStringLiteral("SMALLINT");
    case FieldType::Long:
    case FieldType::AutoInc: return QStringLiteral("INTEGER");
    case FieldType::Money:
    case FieldType::Date: return QStringLiteral("DOUBLE PRECISION");
    case FieldType::Bcd: return QStringLiteral("NUMERIC(32,%1)").arg(field.size);
    }
    return {};
}

QString postgresBlank(const FieldDef &field)
{
    // The default that every column gets together with NOT NULL, so a row inserted without a value
    // holds a blank instead of null.
    return field.isText() ? QStringLiteral("''") : QStringLiteral("0");
}

void createPostgresObjects(QSqlDatabase &db);

void exec(QSqlDatabase &db, const QString &sql)
{
    // Any failure is reported as an error opening the registry table, carrying the database's
    // message.
    QSqlQuery q(db);
    if (!q.exec(sql))
        throw Error(TableOpenErrorText(OrderListTable(), q.lastError().text()));
}

// Two programs opening a new registry at once must not both create the table: the creation
// runs under a transaction-wide advisory lock.
void createPostgresTable(QSqlDatabase &db)
{
    const TableDef &table = OrderListTable();
    if (!db.transaction())
        throw Error(TableOpenErrorText(table, db.lastError().text()));
    try {
        // The advisory lock ends with the transaction. A program that waited on it then finds the
        // table through IF NOT EXISTS and creates nothing.
        exec(db, QStringLiteral("SELECT pg_advisory_xact_lock(hashtext('zorvex.OrderLst'))"));
        createPostgresObjects(db);
    } catch (...) {
        // Rolls back before rethrowing, so the lock is released and the connection is not left
        // inside a transaction.
        db.rollback();
        throw;
    }
    if (!db.commit())
        throw Error(TableOpenErrorText(table, db.lastError().text()));
}

QString postgresColumn(const FieldDef &field)
{
    return QuoteName(field.name) + QLatin1Char(' ') + postgresType(field) + QStringLiteral(" NOT NULL DEFAULT ")
        + postgresBlank(field);
}

void createPostgresIndexes(QSqlDatabase &db)
{
    const TableDef &table = OrderListTable();
    for (const IndexDef &index : table.indexes) {
        QStringList parts;
        // A case-insensitive index is built on lower() of each of its columns.
        for (const QString &c : index.columns)
            parts << (index.caseInsensitive ? QStringLiteral("lower(%1)").arg(QuoteName(c)) : QuoteName(c));
        // The index name is the table name, an underscore and the index name. addKeyColumns drops
        // indexes by the same names.
        exec(db, QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3)")
                     .arg(QuoteName(table.name + QLatin1Char('_') + index.name), QuoteName(table.name),
                          parts.join(QStringLiteral(", "))));
    }
}

void createPostgresObjects(QSqlDatabase &db)
{
    const TableDef &table = OrderListTable();
    QStringList columns;
    for (const FieldDef &f : table.fields)
        columns << postgresColumn(f);
    QStringList key;
    for (const QString &c : table.primaryKey)
        key << QuoteName(c);
    columns << QStringLiteral("PRIMARY KEY (%1)").arg(key.join(QStringLiteral(", ")));
    exec(db, QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2)")
                 .arg(QuoteName(table.name), columns.join(QStringLiteral(", "))));
    createPostgresIndexes(db);
}

bool hasKeyColumns(const QSqlDatabase &db)
{
    // Reads the current columns from the database itself, so the check sees columns that other
    // programs added.
    const QSqlRecord record = db.record(QuoteName(OrderListTable().name));
    const auto &keys = RegistryKeyColumns();
    return std::all_of(keys.begin(), keys.end(), [&](const RegistryKeyColumn &key) { return record.contains(key.key); });
}

// A registry written before the program kept the key columns gets them, with the indexes on
// them in place of the old ones; the keys themselves are filled by fillMissingKeys.
void addKeyColumns(QSqlDatabase &db)
{
    const TableDef &table = OrderListTable();
    // The transaction locks the table for writing, so only one program alters it at a time. If any
    // step throws, the transaction's destructor rolls all the changes back.
    RegistryTransaction transaction(db);
    if (hasKeyColumns(db))
        return; // another program was first
    const bool postgres = RegistryDatabase::IsPostgres(db);
    const QSqlRecord record = db.record(QuoteName(table.name));
    for (const FieldDef &field : table.fields) {
        // Only the key columns that are missing are added; the other fields of the definition are
        // left alone.
        if (record.contains(field.name) || !isKeyColumn(field.name))
            continue;
        // On SQLite, a NOT NULL column added to an existing table needs a non-null default, hence
        // DEFAULT ''. Existing rows get empty keys, which fillMissingKeys then fills.
        exec(db, QStringLiteral("ALTER TABLE %1 ADD COLUMN %2")
                     .arg(QuoteName(table.name), postgres ? postgresColumn(field)
                                                          : QuoteName(field.name) + QLatin1Char(' ') + field.sqlType()
                                                                + QStringLiteral(" NOT NULL DEFAULT ''")));
    }
    // Every index of the definition is dropped and built again, so old indexes with those names
    // give way to the current definitions on the key columns.
    for (const IndexDef &index : table.indexes)
        exec(db, QStringLiteral("DROP INDEX IF EXISTS %1").arg(QuoteName(table.name + QLatin1Char('_') + index.name)));
    if (postgres) {
        createPostgresIndexes(db);
    } else {
        for (const QString &sql : table.createIndexSql())
            exec(db, sql);
    }
    transaction.commit();
}

// Matches a row whose key is empty while its source text is not. A row whose source text is empty
// needs no key.
const QString MissingKeysCondition = QStringLiteral(
    " WHERE (\"NoKey\" = '' AND \"No\" <> '') OR (\"CustomerKey\" = '' AND \"Customer\" <> '') "
    "OR (\"ObjectKey\" = '' AND \"Object\" <> '')");

// Rows another tool wrote (or an older program) lack their keys: each is given them, a batch at a
// time, so that the sort orders and searches find it. The check alone reads only the key indexes.
void fillMissingKeys(QSqlDatabase &db)
{
    const QString select = QStringLiteral("SELECT \"No\", \"Customer\", \"Object\" FROM \"OrderLst\"")
        + MissingKeysCondition;
    {
        // The probe runs outside any transaction, so a registry whose keys are all filled is not
        // locked for writing on each open.
        RegistryStatement probe(db, select + QStringLiteral(" LIMIT 1"));
        if (!probe.run().next())
            return;
    }
    RegistryTransaction transaction(db);
    for (;;) {
        QList<QStringList> rows;
        {
            // Each pass selects again, since updated rows no longer match the condition; the loop
            // ends when a pass finds none. The statement is scoped so that its query is finished
            // before the updates run.
            RegistryStatement batch(db, select + QStringLiteral(" LIMIT 500"));
            QSqlQuery &q = batch.run();
            while (q.next())
                rows << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString()};
        }
        if (rows.isEmpty())
            break;
        // Each row is matched by its stored number, and all three keys are rewritten from its
        // texts.
        for (const QStringList &row : std::as_const(rows))
            RegistryStatement(db, QStringLiteral("UPDATE \"OrderLst\" SET \"NoKey\" = :nokey, \"CustomerKey\" = "
                                                 ":customerkey, \"ObjectKey\" = :objectkey WHERE \"No\" = :no"))
                .bind(QStringLiteral("nokey"), RegistryKey(row.at(0)))
                .bind(QStringLiteral("customerkey"), RegistryKey(row.at(1)))
                .bind(QStringLiteral("objectkey"), RegistryKey(row.at(2)))
                .bind(QStringLiteral("no"), row.at(0))
                .run();
    }
    transaction.commit();
}

// Whatever state an existing table is in, it leaves with its key columns filled.
void bringUpToDate(QSqlDatabase &db)
{
    try {
        if (!hasKeyColumns(db))
            addKeyColumns(db);
        fillMissingKeys(db);
    } catch (const Error &e) {
        // A message that already starts with that text passes through unchanged; any other message
        // is wrapped by TableOpenErrorText.
        throw Error(e.message().startsWith(QStringLiteral("Ошибка открытия файла"))
                        ? e.message()
                        : TableOpenErrorText(OrderListTable(), e.message()));
    }
}

QSqlDatabase openPostgres(const RegistryDatabase::Location &location, const QString &connectionName)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connectionName);
    db.setHostName(location.uri.host());
    // Port 5432 is used when the URI names none. The database name is the path without its leading
    // slash, so "/orders" gives "orders".
    db.setPort(location.uri.port(5432));
    db.setUserName(location.uri.userName());
    db.setDatabaseName(location.uri.path().mid(1));
    QStringList options;
    const QUrlQuery query(location.uri);
    // Query items such as sslmode=require become driver connect options joined by ';'. FromUri
    // admits only sslmode, connect_timeout and application_name.
    for (const auto &[name, value] : query.queryItems(QUrl::FullyDecoded))
        options << name + QLatin1Char('=') + value;
    if (!options.isEmpty())
        db.setConnectOptions(options.join(QLatin1Char(';')));
    if (!db.open()) {
        const QString reason = db.lastError().text();
        // The handle is dropped before removeDatabase, which would otherwise find the connection
        // still in use.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(connectionName);
        throw Error(TableOpenErrorText(OrderListTable(),
                                       QStringLiteral("%1: %2").arg(location.describe(), reason)));
    }
    if (!db.tables().contains(OrderListTable().name))
        createPostgresTable(db);
    bringUpToDate(db);
    return db;
}

QSqlDatabase openSqlite(const RegistryDatabase::Location &location, const QString &connectionName)
{
    QSqlDatabase db = NamedDatabase::open(NamedDatabaseId::Registry, location.sqliteFolder,
                                          NamedDatabase::Missing::Create, connectionName);
    // A second program writing at the same time waits for the lock instead of failing.
    db.close();
    // Connect options take effect when the connection opens, so it is closed and reopened with a
    // busy timeout of 30000 ms.
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=30000"));
    if (!db.open())
        throw Error(TableOpenErrorText(OrderListTable(), db.lastError().text()));
    if (!db.tables().contains(OrderListTable().name)) {
        try {
            CreateSchema(db, {OrderListTable()});
        } catch (const Error &) {
            // Another program may have created it in the meantime.
            if (!db.tables().contains(OrderListTable().name))
                throw;
        }
    }
    // Runs before CheckTableStructure, so a registry without key columns gets them before its
    // structure is checked.
    bringUpToDate(db);
    CheckTableStructure(db, OrderListTable());
    return db;
}

} // namespace

QString RegistryDatabase::Location::describe() const
{
    // For SQLite this is the file path with native separators; for PostgreSQL it is the URI with
    // the password and query stripped.
    if (!isPostgres())
        return QDir::toNativeSeparators(NamedDatabase::filePath(NamedDatabaseId::Registry, sqliteFolder));
    return uri.toString(QUrl::RemovePassword | QUrl::RemoveQuery);
}

RegistryDatabase::Location RegistryDatabase::FromUri(const QString &text)
{
    const QUrl uri(text, QUrl::StrictMode);
    if (!uri.isValid() || (uri.scheme() != QLatin1String("postgresql") && uri.scheme() != QLatin1String("postgres"))
        || uri.host().isEmpty() || uri.path().size() < 2)
        throw Error(QStringLiteral("Неверный адрес базы реестра заказов \"%1\": ожидается "
                                   "postgresql://пользователь@сервер:порт/база")
                        .arg(QUrl(text).toString(QUrl::RemovePassword)));
    const QUrlQuery query(uri);
    for (const auto &[name, value] : query.queryItems()) {
        // The password stays out of the configuration: no option may bring one in.
        if (name != QLatin1String("sslmode") && name != QLatin1String("connect_timeout")
            && name != QLatin1String("application_name"))
            throw Error(QStringLiteral("Адрес базы реестра заказов: параметр \"%1\" не поддерживается").arg(name));
    }
    if (!uri.password().isEmpty())
        throw Error(QStringLiteral("Адрес базы реестра заказов \"%1\" содержит пароль: пароль задается только "
                                   "в файле ~/.pgpass")
                        .arg(uri.toString(QUrl::RemovePassword)));
    // The sqliteFolder is left empty; the non-empty uri alone marks the location as PostgreSQL.
    return {QString(), uri};
}

RegistryDatabase::Location RegistryDatabase::ForCurrentConfig()
{
    const UserStore store;
    const QString key = kConfigListKey + QLatin1Char('\\') + ConfigName();
    // The URI counts only when there is a configuration name and the value is of string type. An
    // empty or blank value falls back to the SQLite file in RegistryDir.
    if (!ConfigName().isEmpty() && store.valueType(key, RegistryValue) == UserStore::ValueType::String) {
        const QString uri = store.readString(key, RegistryValue).trimmed();
        if (!uri.isEmpty())
            return FromUri(uri);
    }
    return ForSqliteFolder(RegistryDir());
}

QSqlDatabase RegistryDatabase::Open(const Location &location, const QString &connectionName)
{
    // Any connection under the same name is closed and removed first, so reopening replaces it.
    Close(connectionName);
    return location.isPostgres() ? openPostgres(location, connectionName) : openSqlite(location, connectionName);
}

void RegistryDatabase::Close(const QString &connectionName)
{
    if (QSqlDatabase::contains(connectionName)) {
        QSqlDatabase::database(connectionName, false).close();
        QSqlDatabase::removeDatabase(connectionName);
    }
}

bool RegistryDatabase::IsPostgres(const QSqlDatabase &db)
{
    return db.driverName() == QLatin1String("QPSQL");
}

} // namespace zxf
