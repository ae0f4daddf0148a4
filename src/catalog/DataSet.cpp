/*
 * Opens and closes catalog tables, queries and generic models. A failure is shown through
 * ShowError and returned as false instead of propagating; for tables, only zxf::Error is caught.
 * The model overloads dispatch to the CatalogTable versions through qobject_cast. EmptyTable
 * differs: it raises its failure, after putting the table back in the open or closed state it
 * started in.
 */
#include "catalog/DataSet.h"

#include "catalog/CatalogTable.h"
#include "core/Error.h"
#include "core/Messages.h"

#include <QSqlError>

namespace zxf {

namespace {

const QString UnknownDataSet = QStringLiteral("Неопределенный тип объекта TDBDataSet");

} // namespace

bool OpenDataSet(CatalogTable &table)
{
    try {
        table.open();
        return true;
    } catch (const Error &e) {
        ShowError(e.message());
        return false;
    }
}

bool CloseDataSet(CatalogTable &table)
{
    try {
        table.close();
        return true;
    } catch (const Error &e) {
        ShowError(e.message());
        return false;
    }
}

bool OpenDataSet(QSqlQuery &query, const QString &sql)
{
    if (query.exec(sql))
        return true;
    ShowError(QStringLiteral("Ошибка открытия SQL-запроса:\r\n(%1)\r\nSQL:\r\n(%2)").arg(query.lastError().text(), sql));
    return false;
}

bool CloseDataSet(QSqlQuery &query)
{
    // finish only releases the current result set and reports nothing, so the result is always
    // true.
    query.finish();
    return true;
}

bool OpenDataSet(QAbstractItemModel *model)
{
    // qobject_cast returns null both for a null model and for any model that is not a
    // CatalogTable, so both cases reach the message.
    if (auto *table = qobject_cast<CatalogTable *>(model))
        return OpenDataSet(*table);
    ShowError(UnknownDataSet);
    return false;
}

bool CloseDataSet(QAbstractItemModel *model)
{
    if (auto *table = qobject_cast<CatalogTable *>(model))
        return CloseDataSet(*table);
    ShowError(UnknownDataSet);
    return false;
}

void EmptyTable(CatalogTable &table)
{
    const bool wasOpen = table.isActive();
    // The table is closed for the DELETE and reopened afterwards, so an open table then shows the
    // emptied contents.
    if (wasOpen)
        table.close();
    QSqlQuery q(table.database());
    const bool ok = q.exec(QStringLiteral("DELETE FROM ") + QuoteName(table.tableDef().name));
    // The reason is taken from q before the table is reopened; the reopen happens whether or not
    // the DELETE succeeded.
    const QString reason = q.lastError().text();
    if (wasOpen)
        table.open();
    if (!ok)
        throw Error(QStringLiteral("Ошибка удаления записей файла [%1]\r\n(%2)").arg(table.fileName(), reason));
}

} // namespace zxf
