/*
 * Keeps an order with its positions model and turns every edit into a command on the undo stack it
 * inherits. Position edits become insert, delete and change commands, and checks, moves and sorts
 * become the shared check and permutation commands. Header edits swap whole OrderHeader copies,
 * made by Of and applied by applyTo. The commands call back into the model and
 * notifyHeaderChanged, so the view follows both redo and undo.
 */
#include "ui/orders/OrderEditDocument.h"

#include "orders/Order.h"
#include "ui/orders/OrderEditCommands.h"
#include "ui/orders/OrderPositionsModel.h"

namespace zxf {

namespace {

// Hands every header value with the order's own to copy: one list for both directions, so a
// value cannot be taken in one direction and forgotten in the other.
template <typename Header, typename Order, typename Copy>
void eachHeaderValue(Header &header, Order &order, Copy copy)
{
    copy(header.OrderNo, order.OrderNo);
    copy(header.AltOrderNo, order.AltOrderNo);
    copy(header.Customer, order.Customer);
    copy(header.ObjectName, order.ObjectName);
    copy(header.Address, order.Address);
    copy(header.Phone, order.Phone);
    copy(header.Remark, order.Remark);
    copy(header.RegDate, order.RegDate);
    copy(header.RegDateSet, order.RegDateSet);
    copy(header.ProfSys, order.ProfSys);
    copy(header.InnerProfColor, order.InnerProfColor);
    copy(header.OuterProfColor, order.OuterProfColor);
    copy(header.FurnSys, order.FurnSys);
    copy(header.FurnColor, order.FurnColor);
    copy(header.Handle, order.Handle);
    copy(header.Material, order.Material);
    copy(header.Falz, order.Falz);
    copy(header.Dorn, order.Dorn);
    copy(header.StulpType, order.StulpType);
    copy(header.OpenType, order.OpenType);
    copy(header.PriceGroupNo, order.PriceGroupNo);
    copy(header.CurrencyID, order.CurrencyID);
    copy(header.NDSTax, order.NDSTax);
    copy(header.GetTotalNDS, order.GetTotalNDS);
    copy(header.ShowIncludeNDS, order.ShowIncludeNDS);
    copy(header.Currencies, order.Currencies);
    copy(header.Note, order.Note);
}

} // namespace

OrderHeader OrderHeader::Of(const TzxfOrder &order)
{
    OrderHeader h;
    // Of copies each value from the order into the header; applyTo runs the same list the other
    // way.
    eachHeaderValue(h, order, [](auto &value, const auto &own) { value = own; });
    return h;
}

void OrderHeader::applyTo(TzxfOrder &order) const
{
    eachHeaderValue(*this, order, [](const auto &value, auto &own) { own = value; });
}

// m_order is built before m_model because it is declared first, so the model gets a live order.
OrderEditDocument::OrderEditDocument(QObject *parent)
    : UndoableDocument(parent)
    , m_order(std::make_unique<TzxfOrder>())
    , m_model(new OrderPositionsModel(*m_order, this))
{
    // A check toggled or a row dragged in the list goes through setIncluded and movePosition, so
    // it can be undone like any other edit.
    connectList(
        m_model, [this](int row, bool included) { setIncluded({row}, included); },
        [this](int from, int to) { movePosition(from, to); });
}

OrderEditDocument::~OrderEditDocument() = default;

bool OrderEditDocument::replaceContent(const std::function<bool(TzxfOrder &)> &read)
{
    return replaceWith(m_model, [&] { return read(*m_order); });
}

void OrderEditDocument::insertPositions(int index, const QList<QByteArray> &records, const QString &text)
{
    // An empty edit pushes nothing, so no empty entry reaches the undo menu.
    if (!records.isEmpty())
        push(new InsertPositionsCommand(*this, index, records, text));
}

void OrderEditDocument::deletePositions(int index, int count, const QString &text)
{
    if (count > 0)
        push(new DeletePositionsCommand(*this, index, count, text));
}

void OrderEditDocument::changePositions(const QList<PositionChange> &changes, const QString &text)
{
    if (!changes.isEmpty())
        push(new ChangePositionsCommand(*this, changes, text));
}

void OrderEditDocument::setIncluded(const QList<int> &rows, bool included)
{
    if (!rows.isEmpty())
        push(new SetChecksCommand(*m_model, rows, included));
}

void OrderEditDocument::movePosition(int from, int to)
{
    std::vector<int> order = MovedOrder(m_order->Count(), from, to);
    // An empty permutation from MovedOrder means there is no move, and nothing is pushed.
    if (!order.empty())
        push(new PermuteRowsCommand(*m_model, std::move(order), QStringLiteral("перемещение позиции")));
}

void OrderEditDocument::sortBy(const std::function<void(TzxfOrder &)> &sort, const QString &text)
{
    TzxfOrder &order = *m_order;
    // SortedOrder gets access to the positions, the sort itself and a way to permute the order
    // back. The permutation it returns is pushed as one command named by text.
    std::vector<int> from = SortedOrder(
        order.Count(), [&order](int i) { return order.Positions(i); }, [&] { sort(order); },
        [&order](const std::vector<int> &back) { order.PermutePositions(back); });
    push(new PermuteRowsCommand(*m_model, std::move(from), text));
}

void OrderEditDocument::sortByPosition()
{
    sortBy([](TzxfOrder &order) { order.SortByPosition(); }, QStringLiteral("сортировка по позициям"));
}

void OrderEditDocument::sortByProduct()
{
    sortBy([](TzxfOrder &order) { order.SortByProduct(); }, QStringLiteral("сортировка по изделиям"));
}

void OrderEditDocument::changeHeader(const OrderHeader &before, const OrderHeader &after)
{
    // The command gets the order, a callback to notifyHeaderChanged and both headers, and is named
    // "реквизиты заказа" on the undo stack.
    push(new ChangeHeaderCommand<OrderHeader, TzxfOrder>(
        *m_order, [this] { notifyHeaderChanged(); }, before, after, QStringLiteral("реквизиты заказа")));
}

void OrderEditDocument::notifyHeaderChanged()
{
    // The model is told first, then the window's listeners.
    m_model->headerChanged();
    emit headerChanged();
}

} // namespace zxf
