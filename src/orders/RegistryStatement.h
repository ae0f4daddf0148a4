#pragma once

#include "OrderRegistryRow.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantMap>

#include <functional>

namespace zxf {

// One statement on the registry table with named values; run() raises zxf::Error with the
// database's message.
class RegistryStatement
{
public:
    RegistryStatement(QSqlDatabase &db, const QString &sql);

    RegistryStatement &bind(const QString &name, const QVariant &value);
    // A query whose rows are read once from first to last, so that a server hands them over
    // as they are read instead of all at once.
    RegistryStatement &forwardOnly();
    QSqlQuery &run();

    // The start of every query that reads whole rows: SELECT <the columns of OrderRegistryRow>
    // FROM "OrderLst".
    static QString SelectRows();
    // The row the query stands on, read through SelectRows().
    static OrderRegistryRow ReadRow(const QSqlQuery &q);

    // Sees every statement run, with its values (tests check what the database makes of them);
    // an empty function stops it.
    using Observer = std::function<void(const QString &sql, const QVariantMap &values)>;
    static void SetObserver(Observer observer);

private:
    QSqlQuery m_query;
    QString m_sql;
    QVariantMap m_values;
};

} // namespace zxf
