#include "ui/orders/OrderEditDocument.h"

#include "orders/Order.h"
#include "ui/orders/OrderEditCommands.h"
#include "ui/orders/OrderPositionsModel.h"

namespace zxf {

OrderHeader OrderHeader::Of(const TzxfOrder &order)
{
    OrderHeader h;
    h.OrderNo = order.OrderNo;
    h.AltOrderNo = order.AltOrderNo;
    h.Customer = order.Customer;
    h.ObjectName = order.ObjectName;
    h.Address = order.Address;
    h.Phone = order.Phone;
    h.Remark = order.Remark;
    h.RegDate = order.RegDate;
    h.RegDateSet = order.RegDateSet;
    h.ProfSys = order.ProfSys;
    h.InnerProfColor = order.InnerProfColor;
    h.OuterProfColor = order.OuterProfColor;
    h.FurnSys = order.FurnSys;
    h.FurnColor = order.FurnColor;
    h.Handle = order.Handle;
    h.Material = order.Material;
    h.Falz = order.Falz;
    h.Dorn = order.Dorn;
    h.StulpType = order.StulpType;
    h.OpenType = order.OpenType;
    h.PriceGroupNo = order.PriceGroupNo;
    h.CurrencyID = order.CurrencyID;
    h.NDSTax = order.NDSTax;
    h.GetTotalNDS = order.GetTotalNDS;
    h.ShowIncludeNDS = order.ShowIncludeNDS;
    h.Currencies = order.Currencies;
    h.Note = order.Note;
    return h;
}

void OrderHeader::applyTo(TzxfOrder &order) const
{
    order.OrderNo = OrderNo;
    order.AltOrderNo = AltOrderNo;
    order.Customer = Customer;
    order.ObjectName = ObjectName;
    order.Address = Address;
    order.Phone = Phone;
    order.Remark = Remark;
    order.RegDate = RegDate;
    order.RegDateSet = RegDateSet;
    order.ProfSys = ProfSys;
    order.InnerProfColor = InnerProfColor;
    order.OuterProfColor = OuterProfColor;
    order.FurnSys = FurnSys;
    order.FurnColor = FurnColor;
    order.Handle = Handle;
    order.Material = Material;
    order.Falz = Falz;
    order.Dorn = Dorn;
    order.StulpType = StulpType;
    order.OpenType = OpenType;
    order.PriceGroupNo = PriceGroupNo;
    order.CurrencyID = CurrencyID;
    order.NDSTax = NDSTax;
    order.GetTotalNDS = GetTotalNDS;
    order.ShowIncludeNDS = ShowIncludeNDS;
    order.Currencies = Currencies;
    order.Note = Note;
}

OrderEditDocument::OrderEditDocument(QObject *parent)
    : UndoableDocument(parent)
    , m_order(std::make_unique<TzxfOrder>())
    , m_model(new OrderPositionsModel(*m_order, this))
{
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
    if (!order.empty())
        push(new PermuteRowsCommand(*m_model, std::move(order), QStringLiteral("перемещение позиции")));
}

void OrderEditDocument::sortBy(const std::function<void(TzxfOrder &)> &sort, const QString &text)
{
    TzxfOrder &order = *m_order;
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
    push(new ChangeHeaderCommand<OrderHeader, TzxfOrder>(
        *m_order, [this] { notifyHeaderChanged(); }, before, after, QStringLiteral("реквизиты заказа")));
}

void OrderEditDocument::notifyHeaderChanged()
{
    m_model->headerChanged();
    emit headerChanged();
}

} // namespace zxf
