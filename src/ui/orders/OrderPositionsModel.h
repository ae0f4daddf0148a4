#pragma once

#include <QAbstractTableModel>
#include <QByteArray>
#include <QList>
#include <functional>
#include <vector>

namespace zxf {

class Money;
class TzxfConstruction;
class TzxfOrder;

// The rows of an order window's list: one row per position of the order, in the order's own
// order. Reading a row touches the position's header and sizes only, never its sketch.
//
// The model changes the order only through the primitives below, which the undo commands of
// the order window call; the edits a view makes (a check box, a row dragged within the list)
// are handed on as requests instead, so that they too land on the undo stack.
class OrderPositionsModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column {
        CheckColumn,
        PosNoColumn,
        WidthColumn,
        HeightColumn,
        CountColumn,
        NameColumn,
        PriceColumn,
        CostColumn,
        ColumnCount
    };
    // The MIME type of a row dragged within one list (the source list and row).
    static const QString DragMimeType;

    explicit OrderPositionsModel(TzxfOrder &order, QObject *parent = nullptr);

    TzxfOrder &order() const { return m_order; }
    // The name of the currency the money columns show (the order's currency).
    void setCurrencyName(const QString &name);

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

    // A position as the value stream holds it, and back into a position.
    static QByteArray positionRecord(const TzxfConstruction &position);
    static void restorePosition(TzxfConstruction &position, const QByteArray &record);

    // Runs a change of the whole order (a read) with the list reset around it.
    void resetWith(const std::function<void()> &change);
    // The primitives of the undo commands.
    void insertRecords(int index, const QList<QByteArray> &records);
    void removePositions(int index, int count);
    void replaceRecord(int index, const QByteArray &record);
    void setIncluded(const QList<int> &rows, const QList<bool> &values);
    // The position at from[i] goes to row i.
    void permute(const std::vector<int> &from);
    // The order's header changed (currency, defaults): every money cell may read anew.
    void headerChanged();

signals:
    // A check box of the view was clicked or toggled with the Space key.
    void includedEdited(int row, bool included);
    // A row was dragged onto another row of the same list.
    void moveRequested(int from, int to);

private:
    QString money(const Money &amount) const;

    TzxfOrder &m_order;
    QString m_currencyName;
};

} // namespace zxf
