/*
 * Reads catalog rows either through the SQLite C interface on a connection of its own or through
 * QSqlQuery on the given connection. Source opens that connection read-only once and starts a read
 * transaction that lasts until it is destroyed. Each cursor counts and prepares its table's rows
 * on that connection, inside that transaction. Cursors must be destroyed before their Source,
 * since an SQLite connection does not close while statements prepared on it remain.
 */
#include "catalog/CatalogTableCursor.h"

#include "catalog/CatalogSchema.h"

#include <QFileInfo>
#include <QSqlError>
#include <QVariant>
#include <sqlite3.h>

namespace zxf {

namespace {

// Returns 0 when the count cannot be prepared or stepped; the result is only a hint for reserving
// room.
qsizetype countRows(sqlite3 *native, const TableDef &table)
{
    const QByteArray sql = QStringLiteral("SELECT count(*) FROM %1").arg(QuoteName(table.name)).toUtf8();
    sqlite3_stmt *statement = nullptr;
    qsizetype count = 0;
    if (sqlite3_prepare_v2(native, sql.constData(), int(sql.size()), &statement, nullptr) == SQLITE_OK
        && sqlite3_step(statement) == SQLITE_ROW)
        count = static_cast<qsizetype>(sqlite3_column_int64(statement, 0));
    // sqlite3_finalize accepts a null statement, so this also runs when prepare failed.
    sqlite3_finalize(statement);
    return count;
}

} // namespace

CatalogTableCursor::Source::Source(const QSqlDatabase &db) : m_db(db)
{
    const QString file = db.databaseName();
    // Other drivers, or a name that is not an existing file, leave m_native null, and cursors use
    // QSqlQuery on db.
    if (db.driverName() != QLatin1String("QSQLITE") || !QFileInfo(file).isFile())
        return;
    const QByteArray path = QFileInfo(file).absoluteFilePath().toUtf8();
    // The connection never leaves this thread: no locking on every column read.
    if (sqlite3_open_v2(path.constData(), &m_native, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK
        || sqlite3_busy_timeout(m_native, 5000) != SQLITE_OK
        // Reading at once takes the read lock, so that every table is read from this state.
        || sqlite3_exec(m_native, "BEGIN; SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) != SQLITE_OK) {
        // Any failed step releases the handle, which sqlite3_open_v2 may allocate even when it
        // fails, and leaves the Source without a native connection.
        sqlite3_close(m_native);
        m_native = nullptr;
    }
}

CatalogTableCursor::Source::~Source()
{
    if (m_native) {
        // Ends the read transaction held since construction.
        sqlite3_exec(m_native, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(m_native);
    }
}

CatalogTableCursor::CatalogTableCursor(const Source &source, const TableDef &table, const QStringList &columns)
{
    QStringList names;
    for (const QString &column : columns)
        names << QuoteName(column);
    const QString sql = QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid")
                            .arg(names.join(QLatin1Char(',')), QuoteName(table.name));
    if (sqlite3 *native = source.native()) {
        // The count runs inside the Source's transaction, so it matches the rows this cursor
        // reads.
        m_rowCount = countRows(native, table);
        const QByteArray utf8 = sql.toUtf8();
        if (sqlite3_prepare_v2(native, utf8.constData(), int(utf8.size()), &m_statement, nullptr) != SQLITE_OK) {
            m_error = QString::fromUtf8(sqlite3_errmsg(native));
            sqlite3_finalize(m_statement);
            m_statement = nullptr;
        }
        // After a failed prepare m_error is set, so next() returns false without stepping a null
        // statement.
        return;
    }
    m_query.emplace(source.database());
    // Forward-only, so the query does not keep rows it has already passed.
    m_query->setForwardOnly(true);
    if (!m_query->exec(sql))
        m_error = m_query->lastError().text();
}

CatalogTableCursor::~CatalogTableCursor()
{
    sqlite3_finalize(m_statement);
}

bool CatalogTableCursor::next()
{
    // Once an error is recorded, the cursor stays stopped.
    if (!m_error.isEmpty())
        return false;
    if (m_query) {
        if (m_query->next())
            return true;
        // QSqlQuery::next() returns false both at the end and on failure; lastError() tells them
        // apart.
        if (m_query->lastError().isValid())
            m_error = m_query->lastError().text();
        return false;
    }
    const int rc = sqlite3_step(m_statement);
    if (rc == SQLITE_ROW)
        return true;
    // Any result other than SQLITE_DONE is an error; its message is taken from the statement's own
    // connection.
    if (rc != SQLITE_DONE)
        m_error = QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(m_statement)));
    return false;
}

QString CatalogTableCursor::text(int column) const
{
    if (m_query)
        return m_query->value(column).toString();
    const auto *bytes = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column));
    const int size = sqlite3_column_bytes(m_statement, column);
    // The size is asked after the text, so it counts the UTF-8 bytes just produced; NULL or empty
    // values give a null QString.
    return size > 0 ? QString::fromUtf8(bytes, size) : QString();
}

int CatalogTableCursor::integer(int column) const
{
    return m_query ? m_query->value(column).toInt() : sqlite3_column_int(m_statement, column);
}

double CatalogTableCursor::number(int column) const
{
    return m_query ? m_query->value(column).toDouble() : sqlite3_column_double(m_statement, column);
}

} // namespace zxf
