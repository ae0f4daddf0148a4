#pragma once

#include "core/DateTime.h"
#include "orders/CurrencyItem.h"
#include "ui/common/UndoableDocument.h"

#include <QByteArray>
#include <QList>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace zxf {

class OrderPositionsModel;
class TzxfOrder;

// Every header value of an order that its properties can change, by value: the undo stack
// keeps the header as it was before and after a change of the properties.
struct OrderHeader
{
    QString OrderNo, AltOrderNo, Customer, ObjectName, Address, Phone, Remark;
    DateTime RegDate;
    bool RegDateSet = true;
    QString ProfSys, InnerProfColor, OuterProfColor, FurnSys, FurnColor, Handle;
    std::int32_t Material = 0, Falz = 0, Dorn = 0, StulpType = 0, OpenType = 0, PriceGroupNo = 0, CurrencyID = 0;
    float NDSTax = 0;
    bool GetTotalNDS = false, ShowIncludeNDS = false;
    std::vector<TzxfCurrencyItem> Currencies;
    QStringList Note;

    static OrderHeader Of(const TzxfOrder &order);
    void applyTo(TzxfOrder &order) const;
    friend bool operator==(const OrderHeader &, const OrderHeader &) = default;
};

// One position's record before and after a change (recalculation, the fitting dialog).
struct PositionChange
{
    int index = -1;
    QByteArray before;
    QByteArray after;
};

// The order an order window edits, with its list model and its undo stack. Every change of
// positions and properties is an undo command that keeps row indexes and value-stream records
// of positions, never pointers into the order (an undone delete brings back a new object).
class OrderEditDocument : public UndoableDocument
{
    Q_OBJECT
public:
    explicit OrderEditDocument(QObject *parent = nullptr);
    ~OrderEditDocument() override;

    TzxfOrder &order() const { return *m_order; }
    OrderPositionsModel *model() const { return m_model; }

    // Runs a read into the order with the list reset around it and empties the undo stack.
    bool replaceContent(const std::function<bool(TzxfOrder &)> &read);

    // The undoable changes; text names the command in "Отменить"/"Повторить".
    void insertPositions(int index, const QList<QByteArray> &records, const QString &text);
    void deletePositions(int index, int count, const QString &text);
    void changePositions(const QList<PositionChange> &changes, const QString &text);
    void setIncluded(const QList<int> &rows, bool included);
    void movePosition(int from, int to);
    void sortByPosition();
    void sortByProduct();
    void changeHeader(const OrderHeader &before, const OrderHeader &after);

    // For the commands: header notices.
    void notifyHeaderChanged();

private:
    void sortBy(const std::function<void(TzxfOrder &)> &sort, const QString &text);

    std::unique_ptr<TzxfOrder> m_order;
    OrderPositionsModel *m_model;
};

} // namespace zxf
