#pragma once

#include "catalog/CatalogSchema.h"

#include <QHash>
#include <QSqlTableModel>

namespace zxf {

// One table object of the data module: a table of a named database offered as a model that
// views, combo boxes and dialogs bind to. It keeps the table's record order (a view may sort by
// a column of its own), its standing filter, and the lookup columns computed from other tables,
// which follow the table's own columns and are read-only.
//
// Filters: the standing filter (e.g. "ID <> 0") holds unless a dialog sets its own filter
// text and switches filtering on; switching off brings the standing filter back. Filter texts
// are SQL conditions built by the program; a value that comes from data or the user goes in
// through SqlLiteral().
class CatalogTable : public QSqlTableModel
{
    Q_OBJECT
public:
    struct Lookup
    {
        QString name;         // "ColorName"
        QString keyColumn;    // column of this table: "ID"
        QString lookupTable;  // "COLORSET"
        QString lookupKey;    // "Color"
        QString resultColumn; // "Name"
    };

    CatalogTable(const TableDef &table, const QSqlDatabase &db, const QString &standingFilter = QString(),
                 QList<Lookup> lookups = {}, QObject *parent = nullptr);

    const TableDef &tableDef() const { return m_table; }
    const QString &fileName() const { return m_table.fileName; }
    const QString &standingFilter() const { return m_standingFilter; }
    bool isActive() const { return m_active; }

    // Checks the table's structure and reads its rows. Raises zxf::Error with
    // "Ошибка открытия файла [file]\r\n(reason)".
    void open();
    // Writes pending edits and forgets the rows. Raises zxf::Error with
    // "Ошибка закрытия файла [file]\r\n(reason)" when the edits cannot be written (they stay).
    void close();

    void setFilterText(const QString &text);
    const QString &filterText() const { return m_filterText; }
    void setFiltered(bool on);
    bool isFiltered() const { return m_filtered; }
    // The condition in force: the dialog's filter when it is on, else the standing one.
    QString effectiveFilter() const;

    // The column a view sorted the rows by (-1: the table's record order) and its direction, so
    // that a dialog can put back the order it found.
    int viewSortColumn() const { return m_viewSort ? m_sortColumn : -1; }
    Qt::SortOrder viewSortOrder() const { return m_sortOrder; }

    // The SELECT of the rows as the table shows them: under its filter, in its order.
    QString rowsStatement() const { return selectStatement(); }

    // A value written as an SQL literal for a filter text ('O''Brien', 12).
    QString SqlLiteral(const QVariant &value) const;

    int lookupColumn(const QString &name) const; // model column of a lookup column, -1 if none
    int columnOf(const QString &name) const;     // model column of a table or lookup column

    bool select() override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    void sort(int column, Qt::SortOrder order) override;

protected:
    QString orderByClause() const override;

private:
    void applyFilter();
    void loadLookups();

    TableDef m_table;
    QString m_standingFilter;
    QList<Lookup> m_lookups;
    QList<QHash<QString, QString>> m_lookupValues; // per lookup: key -> result of the first row
    QString m_filterText;
    bool m_filtered = false;
    bool m_active = false;
    bool m_viewSort = false;
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
};

} // namespace zxf
