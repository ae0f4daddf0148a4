#pragma once

#include "core/DateTime.h"
#include "orders/CurrencyItem.h"
#include "ui/common/UndoableDocument.h"
#include "ui/selections/SelectionItemsModel.h"

#include <QByteArray>
#include <QList>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace zxf {

class TzxfOrder;
class TzxfOrderSelection;

// Every header value of a selection that its properties change, by value: the undo stack keeps
// the header as it was before and after a change of the properties.
struct SelectionHeader
{
    QString SelectionNo;
    DateTime RegDate;
    QString Name;
    float NDSTax = 0;
    std::int32_t PriceGroupNo = 0;
    std::uint8_t RoundMode = 0;
    std::vector<TzxfCurrencyItem> Currencies;
    std::int32_t CurrencyID = 0;
    QStringList Note;

    static SelectionHeader Of(const TzxfOrderSelection &selection);
    void applyTo(TzxfOrderSelection &selection) const;
    friend bool operator==(const SelectionHeader &, const SelectionHeader &) = default;
};

// The selection a selection window edits, with its list model and its undo stack. Every change
// of items, check marks, their order and the properties is an undo command that keeps row
// indexes and item records, never pointers into the selection.
class SelectionEditDocument : public UndoableDocument
{
    Q_OBJECT
public:
    explicit SelectionEditDocument(QObject *parent = nullptr);
    ~SelectionEditDocument() override;

    TzxfOrderSelection &selection() const { return *m_selection; }
    SelectionItemsModel *model() const { return m_model; }

    // Runs a read into the selection with the list rebuilt around it and empties the undo stack.
    bool replaceContent(const std::function<bool(TzxfOrderSelection &)> &read);

    // Takes the positions of an order read from a file (stored as orderFile): a position whose
    // order and position numbers the selection already has (letter case aside) updates that
    // item, keeping its check mark; any other is appended, checked. Returns the index of the
    // item touched last, -1 when the order has no positions.
    int addOrder(const TzxfOrder &order, const QString &orderFile);
    void deleteItem(int index);
    void setChecked(const QList<int> &rows, bool checked);
    void moveItem(int from, int to);
    void sortByOrder();
    void sortByPosition();
    void sortByProduct();
    void sortByFile();
    // Renews every item from its order file, check marks included; every row is rewritten.
    void refresh();
    void changeHeader(const SelectionHeader &before, const SelectionHeader &after);

    // For the commands: header notices.
    void notifyHeaderChanged() { emit headerChanged(); }

private:
    void sortBy(void (TzxfOrderSelection::*sort)(), const QString &text);
    // The items' records as they are now.
    QList<QByteArray> records() const;

    std::unique_ptr<TzxfOrderSelection> m_selection;
    SelectionItemsModel *m_model;
};

} // namespace zxf
