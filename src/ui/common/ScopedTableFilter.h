#pragma once

#include "catalog/CatalogTable.h"

namespace zxf {

// Sets a filter text on a shared table and switches filtering on; the table's previous filter
// text and flag come back when the block ends, also when an error leaves it.
class ScopedTableFilter
{
public:
    ScopedTableFilter(CatalogTable &table, const QString &filterText)
        : m_table(table)
        , m_savedText(table.filterText())
        , m_savedFiltered(table.isFiltered())
    {
        m_table.setFilterText(filterText);
        m_table.setFiltered(true);
    }
    ~ScopedTableFilter()
    {
        m_table.setFilterText(m_savedText);
        m_table.setFiltered(m_savedFiltered);
    }
    ScopedTableFilter(const ScopedTableFilter &) = delete;
    ScopedTableFilter &operator=(const ScopedTableFilter &) = delete;

private:
    CatalogTable &m_table;
    QString m_savedText;
    bool m_savedFiltered;
};

// Keeps a shared table's filter text, filter switch and sort order as they were when the block
// began and puts them back when it ends, also when an error leaves it: the list dialogs filter
// and sort the table they are given while they run.
class ScopedTableState
{
public:
    explicit ScopedTableState(CatalogTable &table)
        : m_table(table)
        , m_savedText(table.filterText())
        , m_savedFiltered(table.isFiltered())
        , m_savedSortColumn(table.viewSortColumn())
        , m_savedSortOrder(table.viewSortOrder())
    {
    }
    ~ScopedTableState()
    {
        m_table.setFilterText(m_savedText);
        m_table.setFiltered(m_savedFiltered);
        if (m_table.viewSortColumn() != m_savedSortColumn || m_table.viewSortOrder() != m_savedSortOrder)
            m_table.sort(m_savedSortColumn, m_savedSortOrder);
    }
    ScopedTableState(const ScopedTableState &) = delete;
    ScopedTableState &operator=(const ScopedTableState &) = delete;

private:
    CatalogTable &m_table;
    QString m_savedText;
    bool m_savedFiltered;
    int m_savedSortColumn;
    Qt::SortOrder m_savedSortOrder;
};

} // namespace zxf
