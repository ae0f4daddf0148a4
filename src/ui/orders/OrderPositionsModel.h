#pragma once

#include "ui/common/DocumentListModel.h"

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
// the order window call.
class OrderPositionsModel : public DocumentListModel
{
    Q_OBJECT
public:
    enum Column {
        PosNoColumn = CheckColumn + 1,
        WidthColumn,
        HeightColumn,
        CountColumn,
        NameColumn,
        PriceColumn,
        CostColumn,
        ColumnCount
    };
    explicit OrderPositionsModel(TzxfOrder &order, QObject *parent = nullptr);

    TzxfOrder &order() const { return m_order; }
    // The name of the currency the money columns show (the order's currency).
    void setCurrencyName(const QString &name);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // A position as the value stream holds it, and back into a position.
    static QByteArray positionRecord(const TzxfConstruction &position);
    static void restorePosition(TzxfConstruction &position, const QByteArray &record);

    // The primitives of the undo commands.
    void insertRecords(int index, const QList<QByteArray> &records);
    void removePositions(int index, int count);
    void replaceRecord(int index, const QByteArray &record);
    void setChecks(const QList<int> &rows, const QList<bool> &values) override;
    // The position at from[i] goes to row i.
    void permute(const std::vector<int> &from) override;
    // The order's header changed (currency, defaults): every money cell may read anew.
    void headerChanged();

    bool isChecked(int row) const override;

private:
    QString money(const Money &amount) const;

    TzxfOrder &m_order;
    QString m_currencyName;
};

} // namespace zxf
