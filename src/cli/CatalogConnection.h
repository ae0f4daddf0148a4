#pragma once

#include "catalog/NamedDatabase.h"

#include <QSqlDatabase>
#include <QString>

namespace zxf::cli {

// Keeps the catalog database of a catalog folder open for one command and closes it
// afterwards; a folder without a catalog raises.
class CatalogConnection
{
public:
    CatalogConnection(const QString &folder, const QString &connectionName)
        : m_name(connectionName),
          m_db(NamedDatabase::open(NamedDatabaseId::Catalog, folder, NamedDatabase::Missing::Fail, connectionName))
    {
    }
    ~CatalogConnection()
    {
        m_db = QSqlDatabase();
        NamedDatabase::close(m_name);
    }
    CatalogConnection(const CatalogConnection &) = delete;
    CatalogConnection &operator=(const CatalogConnection &) = delete;

    const QSqlDatabase &db() const { return m_db; }

private:
    QString m_name;
    QSqlDatabase m_db;
};

} // namespace zxf::cli
