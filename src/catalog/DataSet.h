#pragma once

#include <QSqlQuery>
#include <QString>

class QAbstractItemModel;

namespace zxf {

class CatalogTable;

// Opening and closing datasets with the program's uniform messages: a failure is shown with
// ShowError and the result is false.
bool OpenDataSet(CatalogTable &table);          // "Ошибка открытия файла [%s]\r\n(%s)"
bool CloseDataSet(CatalogTable &table);         // "Ошибка закрытия файла [%s]\r\n(%s)"
// Runs a query: "Ошибка открытия SQL-запроса:\r\n(%s)\r\nSQL:\r\n(%s)" on failure.
bool OpenDataSet(QSqlQuery &query, const QString &sql);
// Finishes a query: "Ошибка закрытия SQL-запроса:\r\n(%s)\r\nSQL:\r\n(%s)" never happens with
// Qt SQL; kept for symmetry.
bool CloseDataSet(QSqlQuery &query);
// Any other model: "Неопределенный тип объекта TDBDataSet" unless it is a CatalogTable.
bool OpenDataSet(QAbstractItemModel *model);
bool CloseDataSet(QAbstractItemModel *model);

// Deletes every row of the table. An open table is closed first and opened again afterwards,
// also when deleting fails; the failure is then raised as zxf::Error.
void EmptyTable(CatalogTable &table);

} // namespace zxf
