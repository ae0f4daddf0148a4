#pragma once

#include <QAbstractTableModel>
#include <QByteArray>
#include <QList>
#include <functional>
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
// of the window call; a check box clicked or a row dragged in the view are handed on as
// requests, so that they land on the undo stack too.
class SelectionItemsModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column {
        CheckColumn,
        OrderNoColumn,
        PosNoColumn,
        WidthColumn,
        HeightColumn,
        CountColumn,
        PosNameColumn,
        OrderFileColumn,
        ColumnCount
    };
    // The MIME type of a row dragged within one list.
    static const QString DragMimeType;

    explicit SelectionItemsModel(TzxfOrderSelection &selection, QObject *parent = nullptr);

    TzxfOrderSelection &selection() const { return m_selection; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    bool canDropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                         const QModelIndex &parent) const override;
    bool dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                      const QModelIndex &parent) override;
    Qt::DropActions supportedDropActions() const override;
    Qt::DropActions supportedDragActions() const override;

    // An item as the selection file holds it, and back into an item.
    static QByteArray itemRecord(const TzxfOrderSelectionItem &item);
    static void restoreItem(TzxfOrderSelectionItem &item, const QByteArray &record);

    // Runs a change of the whole selection (a read) with the list rebuilt around it.
    void resetWith(const std::function<void()> &change);
    // The primitives of the undo commands.
    void insertRecords(int index, const QList<QByteArray> &records);
    void removeItems(int index, int count);
    // Rewrites the rows in place with the items' records before or after the change.
    void replaceRecords(const QList<ItemChange> &changes, bool after);
    void setChecked(const QList<int> &rows, const QList<bool> &values);
    // The item at from[i] goes to row i; every row is rewritten.
    void permute(const std::vector<int> &from);

signals:
    // A check box of the view was clicked.
    void checkedEdited(int row, bool checked);
    // A row was dragged onto another row of the same list.
    void moveRequested(int from, int to);

private:
    QString sizeText(float value, int row) const;

    TzxfOrderSelection &m_selection;
    std::vector<bool> m_rewritten; // per row: shown with one decimal
};

} // namespace zxf
