/*
 * Wraps a QSqlQuery with its SQL and named values, so that preparing, binding and executing all
 * happen in run(). It also reads rows in the column order that SelectRows fixes. A process-wide
 * observer, when set, sees each statement with its values just before it executes.
 */
#include "RegistryStatement.h"

#include "core/Error.h"

#include <QSqlError>

namespace zxf {

namespace {

RegistryStatement::Observer &observer()
{
    // A function-local static: one observer shared by every statement.
    static RegistryStatement::Observer current;
    return current;
}

} // namespace

RegistryStatement::RegistryStatement(QSqlDatabase &db, const QString &sql) : m_query(db), m_sql(sql)
{
}

RegistryStatement &RegistryStatement::bind(const QString &name, const QVariant &value)
{
    m_values.insert(name, value);
    return *this;
}

RegistryStatement &RegistryStatement::forwardOnly()
{
    m_query.setForwardOnly(true);
    return *this;
}

QSqlQuery &RegistryStatement::run()
{
    // The query is prepared anew on each run. Names are stored without the colon, which is added
    // here, so bind("no", …) fills :no.
    if (!m_query.prepare(m_sql))
        throw Error(m_query.lastError().text());
    for (auto it = m_values.cbegin(); it != m_values.cend(); ++it)
        m_query.bindValue(QLatin1Char(':') + it.key(), it.value());
    if (observer())
        observer()(m_sql, m_values);
    if (!m_query.exec())
        throw Error(m_query.lastError().text());
    return m_query;
}

QString RegistryStatement::SelectRows()
{
    return QStringLiteral("SELECT \"No\", \"RegDate\", \"Customer\", \"Object\", \"Address\", \"Phone\", \"Cost\", "
                          "\"Currency\", \"OrderFile\", \"Note\", \"NoKey\", \"CustomerKey\", \"ObjectKey\" "
                          "FROM \"OrderLst\"");
}

OrderRegistryRow RegistryStatement::ReadRow(const QSqlQuery &q)
{
    // The column indexes follow the order of SelectRows; adding or moving a column there needs the
    // same change here.
    OrderRegistryRow row;
    row.No = q.value(0).toString();
    row.RegDate = DateTime(q.value(1).toDouble());
    row.Customer = q.value(2).toString();
    row.Object = q.value(3).toString();
    row.Address = q.value(4).toString();
    row.Phone = q.value(5).toString();
    row.Cost = Money::fromDouble(q.value(6).toDouble());
    row.Currency = q.value(7).toInt();
    row.OrderFile = q.value(8).toString();
    row.Note = q.value(9).toString();
    row.NoKey = q.value(10).toString();
    row.CustomerKey = q.value(11).toString();
    row.ObjectKey = q.value(12).toString();
    return row;
}

void RegistryStatement::SetObserver(Observer next)
{
    observer() = std::move(next);
}

} // namespace zxf
