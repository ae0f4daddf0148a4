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

} // namespace zxf
