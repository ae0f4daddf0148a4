#pragma once

#include <QSqlDatabase>

namespace zxf {

// One write transaction on the registry table that also holds off every other writer from
// its start: SQLite takes its write lock at once (BEGIN IMMEDIATE), PostgreSQL locks the
// table against other writers. So the check whether a number is registered and the write
// that follows cannot interleave with another program's. Rolled back unless committed.
class RegistryTransaction
{
public:
    explicit RegistryTransaction(QSqlDatabase &db);
    ~RegistryTransaction();
    RegistryTransaction(const RegistryTransaction &) = delete;
    RegistryTransaction &operator=(const RegistryTransaction &) = delete;

    // Raises zxf::Error with the database's reason.
    void commit();

private:
    QSqlDatabase &m_db;
    bool m_open = false;
};

} // namespace zxf
