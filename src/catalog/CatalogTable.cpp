/*
 * Wraps one table in a QSqlTableModel that checks the table's structure before reading, keeps
 * edits until close() writes them, and adds read-only lookup columns after the table's own
 * columns. open() sets the table, applies the filter and marks the model active, and only then
 * reads, because the overridden select() reads nothing while inactive. Each select() also rebuilds
 * the lookup values from the other tables. The dialog's filter or the standing filter decides
 * which rows are read. A view's sort by one of the table's own columns decides their order;
 * otherwise the table definition's record order does.
 */
#include "catalog/CatalogTable.h"

#include "core/Error.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>

namespace zxf {

CatalogTable::CatalogTable(const TableDef &table, const QSqlDatabase &db, const QString &standingFilter,
                           QList<Lookup> lookups, QObject *parent)
    : QSqlTableModel(parent, db)
    , m_table(table)
    , m_standingFilter(standingFilter)
    , m_lookups(std::move(lookups))
{
    // Edits stay in the model until close() submits them.
    setEditStrategy(QSqlTableModel::OnManualSubmit);
}

void CatalogTable::open()
{
    const QString problem = StructureProblem(database(), m_table);
    if (!problem.isEmpty())
        throw Error(TableOpenErrorText(m_table, problem));
    setTable(m_table.name);
    applyFilter();
    // Set before select(), since the override returns false while the table is inactive.
    m_active = true;
    if (!select()) {
        // Reset so that a later close() has nothing to write or clear.
        m_active = false;
        throw Error(TableOpenErrorText(m_table, lastError().text()));
    }
}

void CatalogTable::close()
{
    if (!m_active)
        return;
    // The throw comes before anything is cleared, so edits that failed to write stay pending in
    // the model.
    if (isDirty() && !submitAll())
        throw Error(QStringLiteral("Ошибка закрытия файла [%1]\r\n(%2)").arg(m_table.fileName, lastError().text()));
    m_active = false;
    clear();
    m_lookupValues.clear();
}

void CatalogTable::setFilterText(const QString &text)
{
    m_filterText = text;
    applyFilter();
}

void CatalogTable::setFiltered(bool on)
{
    m_filtered = on;
    applyFilter();
}

QString CatalogTable::effectiveFilter() const
{
    // Filtering switched on with an empty text still yields the standing filter, e.g. "ID <> 0".
    return (m_filtered && !m_filterText.isEmpty()) ? m_filterText : m_standingFilter;
}

void CatalogTable::applyFilter()
{
    // Before the first open no table is set, so the filter is only stored; open() applies it after
    // setTable().
    if (!m_active && tableName().isEmpty())
        return;
    setFilter(effectiveFilter()); // QSqlTableModel selects again when a table is set
}

QString CatalogTable::SqlLiteral(const QVariant &value) const
{
    // The driver formats a nameless field typed from the value by its own quoting rules.
    QSqlField field(QString(), value.metaType());
    field.setValue(value);
    return database().driver()->formatValue(field);
}

int CatalogTable::lookupColumn(const QString &name) const
{
    for (int i = 0; i < m_lookups.size(); ++i)
        if (m_lookups.at(i).name == name)
            return QSqlTableModel::columnCount() + i;
    return -1;
}

int CatalogTable::columnOf(const QString &name) const
{
    const int own = fieldIndex(name);
    // A column of the table wins over a lookup of the same name.
    return own >= 0 ? own : lookupColumn(name);
}

bool CatalogTable::select()
{
    // QSqlTableModel calls select() from setFilter() and sort(), so a closed table never queries.
    if (!m_active)
        return false;
    const bool ok = QSqlTableModel::select();
    // Lookup values are rebuilt on every select, whatever its result.
    loadLookups();
    return ok;
}

// Each lookup shows the first row of the lookup table (in its record order) whose key matches.
void CatalogTable::loadLookups()
{
    m_lookupValues.clear();
    for (const auto &lookup : m_lookups) {
        QHash<QString, QString> values;
        // An unknown lookup table gives no ORDER BY, so "first row" is whatever order the database
        // returns.
        const TableDef *target = FindTable(lookup.lookupTable);
        QSqlQuery q(database());
        const QString sql = QStringLiteral("SELECT %1, %2 FROM %3%4")
                                .arg(QuoteName(lookup.lookupKey), QuoteName(lookup.resultColumn),
                                     QuoteName(lookup.lookupTable), target ? target->orderByClause() : QString());
        // A failed query still appends an empty hash, keeping m_lookupValues aligned with
        // m_lookups; that lookup then shows empty texts.
        if (q.exec(sql))
            while (q.next())
                if (const QString key = q.value(0).toString(); !values.contains(key))
                    values.insert(key, q.value(1).toString());
        m_lookupValues << values;
    }
}

int CatalogTable::columnCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    const int own = QSqlTableModel::columnCount(parent);
    // No lookup columns are reported while the table has no columns of its own, e.g. before
    // setTable() or after clear().
    return own > 0 ? own + static_cast<int>(m_lookups.size()) : 0;
}

QVariant CatalogTable::data(const QModelIndex &index, int role) const
{
    const int own = QSqlTableModel::columnCount();
    if (!index.isValid() || index.column() < own)
        return QSqlTableModel::data(index, role);
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    const int i = index.column() - own;
    // Before the first select, or after close(), there are no values yet, so the cell is an empty
    // text.
    if (i >= m_lookupValues.size())
        return QString();
    // Keys are compared as text; a key with no match gives an empty QString.
    const QVariant key = QSqlTableModel::data(this->index(index.row(), fieldIndex(m_lookups.at(i).keyColumn)), Qt::EditRole);
    return m_lookupValues.at(i).value(key.toString());
}

QVariant CatalogTable::headerData(int section, Qt::Orientation orientation, int role) const
{
    const int own = QSqlTableModel::columnCount();
    if (orientation == Qt::Horizontal && section >= own && section < own + m_lookups.size()
        && (role == Qt::DisplayRole || role == Qt::EditRole))
        return m_lookups.at(section - own).name;
    return QSqlTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags CatalogTable::flags(const QModelIndex &index) const
{
    // Lookup columns can be selected but not edited.
    if (index.isValid() && index.column() >= QSqlTableModel::columnCount())
        return Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    return QSqlTableModel::flags(index);
}

void CatalogTable::sort(int column, Qt::SortOrder order)
{
    // Sorting by a lookup column or by -1 keeps the record order, since orderByClause() then falls
    // back to the table definition.
    m_viewSort = column >= 0 && column < QSqlTableModel::columnCount();
    m_sortColumn = column;
    m_sortOrder = order;
    QSqlTableModel::sort(column, order);
}

QString CatalogTable::orderByClause() const
{
    return m_viewSort ? QSqlTableModel::orderByClause() : m_table.orderByClause().trimmed();
}

} // namespace zxf
