#pragma once

#include "orders/RegistryReader.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QItemSelection>
#include <QList>
#include <QPointer>

#include <optional>

namespace zxf {

// The rows of the order registry for the registry window's grid, read a page at a time as the
// grid shows them: the row count comes from the database, a page next to one already held is
// read from its neighbour's last (or first) row, any other by its offset from the nearer end. A
// bounded number of pages is kept, so a registry of any size costs the memory of a few screens.
// The check-box column shows whether the grid has the row selected. The rows are read again
// only by reload() (after every command, and when the user asks for fresh data); until then a
// page read later shows the table as it is then.
class OrderListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { SelectedColumn, NoColumn, RegDateColumn, CustomerColumn, ObjectColumn, CostColumn, ColumnCount };
    static constexpr int PageRows = 100;
    static constexpr int KeptPages = 40;

    explicit OrderListModel(QSqlDatabase db, QObject *parent = nullptr);

    // Reads the row count again and forgets the rows held; raises zxf::Error.
    void reload();
    RegistrySortOrder sortOrder() const { return m_order; }
    // Sorts in the given order and reads the rows again; raises zxf::Error.
    void setSortOrder(RegistrySortOrder order);
    // The selection the check-box column shows.
    void setSelectionModel(QItemSelectionModel *selection);

    // The row at that index, read when not held; none beyond the last row.
    std::optional<OrderRegistryRow> rowAt(int row) const;
    // The index of the row stored with that number, or of the first row whose column begins with
    // text (letter case ignored); -1 when there is none. Raise zxf::Error.
    int indexOfNumber(const QString &storedNo) const;
    int find(RegistryColumn column, const QString &text) const;
    const RegistryReader &reader() const { return m_reader; }
    // The rows held with that number take the note just written, so that the window shows it
    // without reading the table again.
    void setHeldNote(const QString &storedNo, const QString &note);
    // The row the fixed column marks as the current one (-1: none).
    void setMarkedRow(int row);
    // How many pages are held (the memory the model takes).
    int heldPages() const { return int(m_pages.size()); }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

signals:
    // A page could not be read; reported once until the next reload.
    void readFailed(const QString &message);

private:
    const QList<OrderRegistryRow> *page(int number) const;
    QList<OrderRegistryRow> readPage(int number) const;
    void keep(int number, QList<OrderRegistryRow> rows) const;
    void showSelectionOf(const QItemSelection &selected, const QItemSelection &deselected);

    RegistryReader m_reader;
    RegistrySortOrder m_order = RegistrySortOrder::ByNumber;
    int m_count = 0;
    int m_markedRow = -1;
    mutable QHash<int, QList<OrderRegistryRow>> m_pages;
    mutable QList<int> m_recentPages; // least recently used first
    mutable bool m_failed = false;
    QPointer<QItemSelectionModel> m_selection;
    QMetaObject::Connection m_selectionConnection;
};

} // namespace zxf
