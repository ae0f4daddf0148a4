#pragma once

#include "ui/common/DocumentListModel.h"

#include <QByteArray>
#include <QList>
#include <vector>

namespace zxf {

class TzxfOrderSelection;
class TzxfOrderSelectionItem;

// One row of a selection's item and the item as it was before and after a change.
struct ItemChange
{
    int index = -1;
    QByteArray before;
    QByteArray after;
};

// The rows of a selection window's list: one row per item of the selection, in its order.
//
// The width and height are shown without decimals in rows that were built or added, and with
// one decimal in rows rewritten in place (an item updated, sorted, moved or refreshed), as
// clerks have always seen them.
//
// The model changes the selection only through the primitives below, which the undo commands
// of the window call.
class SelectionItemsModel : public DocumentListModel
{
    Q_OBJECT
public:
    enum Column {
        OrderNoColumn = CheckColumn + 1,
        PosNoColumn,
        WidthColumn,
        HeightColumn,
        CountColumn,
        PosNameColumn,
        OrderFileColumn,
        ColumnCount
    };
    explicit SelectionItemsModel(TzxfOrderSelection &selection, QObject *parent = nullptr);

    TzxfOrderSelection &selection() const { return m_selection; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // An item as the selection file holds it, and back into an item.
    static QByteArray itemRecord(const TzxfOrderSelectionItem &item);
    static void restoreItem(TzxfOrderSelectionItem &item, const QByteArray &record);

    // The primitives of the undo commands.
    void insertRecords(int index, const QList<QByteArray> &records);
    void removeItems(int index, int count);
    // Rewrites the rows in place with the items' records before or after the change.
    void replaceRecords(const QList<ItemChange> &changes, bool after);
    void setChecks(const QList<int> &rows, const QList<bool> &values) override;
    // The item at from[i] goes to row i; every row is rewritten.
    void permute(const std::vector<int> &from) override;

    bool isChecked(int row) const override;

protected:
    void afterReset() override;

private:
    QString sizeText(float value, int row) const;

    TzxfOrderSelection &m_selection;
    std::vector<bool> m_rewritten; // per row: shown with one decimal
};

} // namespace zxf
