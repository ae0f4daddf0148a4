#include "ui/orders/OrderEditDocument.h"

#include "orders/Order.h"
#include "ui/orders/OrderEditCommands.h"
#include "ui/orders/OrderPositionsModel.h"

#include <QUndoStack>

#include <numeric>
#include <unordered_map>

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
    : QObject(parent)
    , m_order(std::make_unique<TzxfOrder>())
    , m_model(new OrderPositionsModel(*m_order, this))
    , m_undoStack(new QUndoStack(this))
{
    connect(m_undoStack, &QUndoStack::indexChanged, this, &OrderEditDocument::changed);
    connect(m_undoStack, &QUndoStack::cleanChanged, this, &OrderEditDocument::changed);
    connect(m_model, &OrderPositionsModel::includedEdited, this,
            [this](int row, bool included) { setIncluded({row}, included); });
    connect(m_model, &OrderPositionsModel::moveRequested, this, &OrderEditDocument::movePosition);
}

OrderEditDocument::~OrderEditDocument()
{
    // The commands refer to the order and the model: they go first, telling no one.
    m_undoStack->disconnect(this);
    blockSignals(true);
    delete m_undoStack;
}

bool OrderEditDocument::isSaved() const { return m_undoStack->isClean() && !m_unsavedRead; }

void OrderEditDocument::markSaved()
{
    m_unsavedRead = false;
    m_undoStack->setClean();
    emit changed();
}

void OrderEditDocument::markUnsavedRead()
{
    m_unsavedRead = true;
    emit changed();
}

bool OrderEditDocument::replaceContent(const std::function<bool(TzxfOrder &)> &read)
{
    m_undoStack->clear();
    m_unsavedRead = false;
    bool ok = false;
    m_model->resetWith([&] { ok = read(*m_order); });
    m_undoStack->setClean();
    emit headerChanged();
    emit changed();
    return ok;
}

void OrderEditDocument::insertPositions(int index, const QList<QByteArray> &records, const QString &text)
{
    if (!records.isEmpty())
        m_undoStack->push(new InsertPositionsCommand(*this, index, records, text));
}

void OrderEditDocument::deletePositions(int index, int count, const QString &text)
{
    if (count > 0)
        m_undoStack->push(new DeletePositionsCommand(*this, index, count, text));
}

void OrderEditDocument::changePositions(const QList<PositionChange> &changes, const QString &text)
{
    if (!changes.isEmpty())
        m_undoStack->push(new ChangePositionsCommand(*this, changes, text));
}

void OrderEditDocument::setIncluded(const QList<int> &rows, bool included)
{
    if (!rows.isEmpty())
        m_undoStack->push(new SetIncludedCommand(*this, rows, included));
}

void OrderEditDocument::movePosition(int from, int to)
{
    const int count = m_order->Count();
    if (from == to || from < 0 || to < 0 || from >= count || to >= count)
        return;
    std::vector<int> order(static_cast<std::size_t>(count));
    std::iota(order.begin(), order.end(), 0);
    order.erase(order.begin() + from);
    order.insert(order.begin() + to, from);
    m_undoStack->push(new PermutePositionsCommand(*this, std::move(order), QStringLiteral("перемещение позиции")));
}

void OrderEditDocument::sortBy(const std::function<void(TzxfOrder &)> &sort, const QString &text)
{
    // The order's own sort decides; the new order of rows is read from it and the order is put
    // back, so that the command makes the change (and the list follows it).
    const int count = m_order->Count();
    std::unordered_map<const TzxfConstruction *, int> oldIndex;
    for (int i = 0; i < count; ++i)
        oldIndex.emplace(m_order->Positions(i), i);
    sort(*m_order);
    std::vector<int> from(static_cast<std::size_t>(count));
    std::vector<int> back(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        from[std::size_t(i)] = oldIndex.at(m_order->Positions(i));
        back[std::size_t(from[std::size_t(i)])] = i;
    }
    m_order->PermutePositions(back);
    m_undoStack->push(new PermutePositionsCommand(*this, std::move(from), text));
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
    m_undoStack->push(new ChangeHeaderCommand(*this, before, after));
}

void OrderEditDocument::notifyHeaderChanged()
{
    m_model->headerChanged();
    emit headerChanged();
}

} // namespace zxf
