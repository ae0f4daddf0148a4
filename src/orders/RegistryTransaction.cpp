/*
 * Serializes writers to the registry table. On PostgreSQL this is a transaction holding a table
 * lock that conflicts with itself; on SQLite it is BEGIN IMMEDIATE, which takes the write lock at
 * once. Unless commit() succeeds, the destructor rolls back, so an exception between construction
 * and commit undoes the work.
 */
#include "RegistryTransaction.h"

#include "RegistryDatabase.h"
#include "core/Error.h"

#include <QSqlError>
#include <QSqlQuery>

namespace zxf {

namespace {

void run(QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql))
        throw Error(q.lastError().text());
}

} // namespace

RegistryTransaction::RegistryTransaction(QSqlDatabase &db) : m_db(db)
{
    if (RegistryDatabase::IsPostgres(m_db)) {
        if (!m_db.transaction())
            throw Error(m_db.lastError().text());
        try {
            run(m_db, QStringLiteral("LOCK TABLE \"OrderLst\" IN SHARE ROW EXCLUSIVE MODE"));
        } catch (...) {
            // The lock failed inside an open transaction; rolling back leaves the connection
            // usable.
            m_db.rollback();
            throw;
        }
        m_open = true;
    } else {
        run(m_db, QStringLiteral("BEGIN IMMEDIATE"));
        m_open = true;
    }
}

RegistryTransaction::~RegistryTransaction()
{
    if (!m_open)
        return;
    if (RegistryDatabase::IsPostgres(m_db)) {
        m_db.rollback();
    } else {
        QSqlQuery q(m_db);
        q.exec(QStringLiteral("ROLLBACK"));
    }
}

void RegistryTransaction::commit()
{
    if (RegistryDatabase::IsPostgres(m_db)) {
        if (!m_db.commit())
            throw Error(m_db.lastError().text());
    } else {
        run(m_db, QStringLiteral("COMMIT"));
    }
    m_open = false;
}

} // namespace zxf
