#pragma once

#include "OrderRegistryRow.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <functional>
#include <optional>

namespace zxf {

// What the registry window and the commands read from the registry table, each through an index
// (the primary key, "Date", "CustName", "ObjName", "NoKey"): the row count, pages of rows in a
// sort order (by offset or next to a row already read), a row's place in a sort order, a row by
// its number and the first row whose number, customer or object begins with a text, letter case
// ignored. Nothing here reads the whole table, so a registry of any size opens at once and its
// memory stays what a screen of rows needs. Raises zxf::Error with the database's message.
class RegistryReader
{
public:
    using SortOrder = RegistrySortOrder;
    using Column = RegistryColumn;
    enum class Side { Before, After };

    explicit RegistryReader(QSqlDatabase db);

    int Count() const;
    // limit rows in the sort order from the offset-th (counted from the first row, or from the last
    // one backwards with fromEnd); returned in the sort order either way.
    QList<OrderRegistryRow> Page(SortOrder order, int offset, int limit, bool fromEnd = false) const;
    // limit rows right after or right before anchor (a row read from this table, its stored keys
    // included) in the sort order; returned in the sort order.
    QList<OrderRegistryRow> PageNextTo(SortOrder order, const OrderRegistryRow &anchor, Side side, int limit) const;
    // The number of rows before row in the sort order: its index there.
    int Position(SortOrder order, const OrderRegistryRow &row) const;
    // The row with that number, letter case ignored; the row stored with exactly that number wins.
    std::optional<OrderRegistryRow> Row(const QString &orderNo) const;
    // The first row, in the sort order, whose column begins with text, letter case ignored.
    std::optional<OrderRegistryRow> FindFirst(Column column, const QString &text, SortOrder order) const;
    // Every row in the sort order, read one after the other (listing, export).
    void ForEach(SortOrder order, const std::function<void(const OrderRegistryRow &)> &visit) const;

private:
    mutable QSqlDatabase m_db;
};

} // namespace zxf
