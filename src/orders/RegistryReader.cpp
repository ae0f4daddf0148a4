/*
 * Turns the registry window's reads into single indexed statements on "OrderLst". Each sort order
 * becomes an ORDER BY on its key column followed by "No". A bound row becomes a row-value
 * comparison on the same pair, so paging, positions and prefix searches all follow one ordering.
 * Reads that run backwards sort descending and reverse the fetched rows, so callers always receive
 * rows in ascending sort order. Rows come through RegistryStatement::SelectRows and ReadRow, so
 * the stored keys travel with each row and can serve as the next bound.
 */
#include "RegistryReader.h"

#include "RegistryKey.h"
#include "RegistryStatement.h"

#include <QSqlQuery>

#include <algorithm>

namespace zxf {

namespace {

// The column a sort order sorts by before the number; empty for the number itself.
QString sortColumn(RegistrySortOrder order)
{
    switch (order) {
    case RegistrySortOrder::ByNumber: break;
    case RegistrySortOrder::ByDate: return QStringLiteral("\"RegDate\"");
    case RegistrySortOrder::ByCustomer: return QStringLiteral("\"CustomerKey\"");
    case RegistrySortOrder::ByObject: return QStringLiteral("\"ObjectKey\"");
    }
    return {};
}

QVariant sortValue(RegistrySortOrder order, const OrderRegistryRow &row)
{
    switch (order) {
    case RegistrySortOrder::ByNumber: break;
    case RegistrySortOrder::ByDate: return row.RegDate.days();
    case RegistrySortOrder::ByCustomer: return row.CustomerKey;
    case RegistrySortOrder::ByObject: return row.ObjectKey;
    }
    return {};
}

// ByCustomer with descending gives ' ORDER BY "CustomerKey" DESC, "No" DESC'. "No" closes every
// ordering, matching the pair that comparedToBound compares.
QString orderBy(RegistrySortOrder order, bool descending)
{
    const QString direction = descending ? QStringLiteral(" DESC") : QString();
    const QString column = sortColumn(order);
    return QStringLiteral(" ORDER BY ") + (column.isEmpty() ? QString() : column + direction + QStringLiteral(", "))
        + QStringLiteral("\"No\"") + direction;
}

// The condition "the row lies before (<) or after (>) the bound row" in the sort order, as one
// comparison of row values that the sort order's index answers.
QString comparedToBound(RegistrySortOrder order, const QString &comparison)
{
    const QString column = sortColumn(order);
    if (column.isEmpty())
        return QStringLiteral("\"No\" %1 :no").arg(comparison);
    // ByDate with "<" gives ("RegDate", "No") < (:key, :no), which compares dates first and
    // numbers only among equal dates.
    return QStringLiteral("(%1, \"No\") %2 (:key, :no)").arg(column, comparison);
}

RegistryStatement &bindBound(RegistryStatement &statement, RegistrySortOrder order, const OrderRegistryRow &row)
{
    statement.bind(QStringLiteral("no"), row.No);
    // The ByNumber condition has no :key, so only :no is bound then.
    if (order != RegistrySortOrder::ByNumber)
        statement.bind(QStringLiteral("key"), sortValue(order, row));
    return statement;
}

QList<OrderRegistryRow> readRows(QSqlQuery &q, bool reversed)
{
    QList<OrderRegistryRow> rows;
    while (q.next())
        rows << RegistryStatement::ReadRow(q);
    // Descending queries fetch the rows nearest the start point first; reversing them restores
    // ascending sort order.
    if (reversed)
        std::reverse(rows.begin(), rows.end());
    return rows;
}

QString keyColumnOf(RegistryColumn column)
{
    switch (column) {
    case RegistryColumn::No: break;
    case RegistryColumn::Customer: return QStringLiteral("\"CustomerKey\"");
    case RegistryColumn::Object: return QStringLiteral("\"ObjectKey\"");
    }
    return QStringLiteral("\"NoKey\"");
}

} // namespace

RegistryReader::RegistryReader(QSqlDatabase db) : m_db(std::move(db))
{
}

int RegistryReader::Count() const
{
    RegistryStatement statement(m_db, QStringLiteral("SELECT COUNT(*) FROM \"OrderLst\""));
    QSqlQuery &q = statement.run();
    return q.next() ? q.value(0).toInt() : 0;
}

QList<OrderRegistryRow> RegistryReader::Page(SortOrder order, int offset, int limit, bool fromEnd) const
{
    // With fromEnd the sort runs descending, so offset 0 and limit 20 fetch the last 20 rows,
    // which readRows puts back in ascending order.
    RegistryStatement statement(m_db, RegistryStatement::SelectRows() + orderBy(order, fromEnd)
                                          + QStringLiteral(" LIMIT :limit OFFSET :offset"));
    statement.bind(QStringLiteral("limit"), limit).bind(QStringLiteral("offset"), offset);
    return readRows(statement.run(), fromEnd);
}

QList<OrderRegistryRow> RegistryReader::PageNextTo(SortOrder order, const OrderRegistryRow &anchor, Side side,
                                                   int limit) const
{
    // For Before, the rows below the anchor are sorted descending so that LIMIT keeps the ones
    // closest to it. After reversal they end right before the anchor.
    const bool before = side == Side::Before;
    RegistryStatement statement(m_db, RegistryStatement::SelectRows() + QStringLiteral(" WHERE ")
                                          + comparedToBound(order, before ? QStringLiteral("<") : QStringLiteral(">"))
                                          + orderBy(order, before) + QStringLiteral(" LIMIT :limit"));
    bindBound(statement, order, anchor).bind(QStringLiteral("limit"), limit);
    return readRows(statement.run(), before);
}

int RegistryReader::Position(SortOrder order, const OrderRegistryRow &row) const
{
    // Counts the rows strictly before the given row, which is its zero-based index. A row absent
    // from the table still gets the index it would take.
    RegistryStatement statement(m_db, QStringLiteral("SELECT COUNT(*) FROM \"OrderLst\" WHERE ")
                                          + comparedToBound(order, QStringLiteral("<")));
    QSqlQuery &q = bindBound(statement, order, row).run();
    return q.next() ? q.value(0).toInt() : 0;
}

std::optional<OrderRegistryRow> RegistryReader::Row(const QString &orderNo) const
{
    // The stored number itself finds a row another tool wrote without its key.
    RegistryStatement statement(m_db, RegistryStatement::SelectRows()
                                          + QStringLiteral(" WHERE \"NoKey\" = :key OR \"No\" = :no"));
    const QString key = RegistryKey(orderNo);
    QSqlQuery &q = statement.bind(QStringLiteral("key"), key).bind(QStringLiteral("no"), orderNo).run();
    std::optional<OrderRegistryRow> found;
    // An exact match on "No" returns at once. Otherwise the first row read whose number has the
    // searched key is kept.
    while (q.next()) {
        OrderRegistryRow row = RegistryStatement::ReadRow(q);
        if (row.No == orderNo)
            return row;
        if (!found && RegistryKey(row.No) == key)
            found = std::move(row);
    }
    return found;
}

std::optional<OrderRegistryRow> RegistryReader::FindFirst(Column column, const QString &text, SortOrder order) const
{
    const QString keyColumn = keyColumnOf(column);
    const QString key = RegistryKey(text);
    // Turns the prefix into a range on the key column that the index can seek: text "ab" gives key
    // "AB" and bound "AC". An empty text gives no bound and matches every row, so the first row in
    // the sort order comes back.
    const QString end = PrefixUpperBound(key);
    QString condition = keyColumn + QStringLiteral(" >= :prefix");
    if (!end.isEmpty())
        condition += QStringLiteral(" AND ") + keyColumn + QStringLiteral(" < :end");
    RegistryStatement statement(m_db, RegistryStatement::SelectRows() + QStringLiteral(" WHERE ") + condition
                                          + orderBy(order, false) + QStringLiteral(" LIMIT 1"));
    statement.bind(QStringLiteral("prefix"), key);
    if (!end.isEmpty())
        statement.bind(QStringLiteral("end"), end);
    QSqlQuery &q = statement.run();
    if (!q.next())
        return std::nullopt;
    return RegistryStatement::ReadRow(q);
}

void RegistryReader::ForEach(SortOrder order, const std::function<void(const OrderRegistryRow &)> &visit) const
{
    RegistryStatement statement(m_db, RegistryStatement::SelectRows() + orderBy(order, false));
    // Forward-only, so the rows stream instead of being kept for scrolling back.
    QSqlQuery &q = statement.forwardOnly().run();
    while (q.next())
        visit(RegistryStatement::ReadRow(q));
}

} // namespace zxf
