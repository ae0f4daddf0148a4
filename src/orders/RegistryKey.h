#pragma once

#include <QList>
#include <QString>

namespace zxf {

// The form in which the registry compares order numbers, customers and objects without regard
// to letter case: every character in upper case, one character for one, so that the form fits
// the column of the text it is made from. The program stores it beside the text ("NoKey",
// "CustomerKey", "ObjectKey"); the indexes that sort and search are built on those columns.
QString RegistryKey(const QString &text);

// The least text above every text that begins with prefix when texts compare by code points
// (SQLite's binary order, PostgreSQL's "C" collation); empty when no text is above them all.
QString PrefixUpperBound(const QString &prefix);

struct RegistryKeyColumn
{
    QString key;    // "CustomerKey"
    QString source; // "Customer"
};
const QList<RegistryKeyColumn> &RegistryKeyColumns();

} // namespace zxf
