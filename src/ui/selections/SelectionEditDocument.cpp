#include "ui/selections/SelectionEditDocument.h"

#include "engine/Construction.h"
#include "orders/Order.h"
#include "orders/OrderSelection.h"
#include "ui/selections/SelectionEditCommands.h"

#include <QUndoStack>

#include <numeric>
#include <set>
#include <unordered_map>

namespace zxf {

SelectionHeader SelectionHeader::Of(const TzxfOrderSelection &selection)
{
    SelectionHeader h;
    h.SelectionNo = selection.SelectionNo;
    h.RegDate = selection.RegDate;
    h.Name = selection.Name;
    h.NDSTax = selection.NDSTax;
    h.PriceGroupNo = selection.PriceGroupNo;
    h.RoundMode = selection.RoundMode;
    h.Currencies = selection.Currencies;
    h.CurrencyID = selection.CurrencyID;
    h.Note = selection.Note;
    return h;
}

void SelectionHeader::applyTo(TzxfOrderSelection &selection) const
{
    selection.SelectionNo = SelectionNo;
    selection.RegDate = RegDate;
    selection.Name = Name;
    selection.NDSTax = NDSTax;
    selection.PriceGroupNo = PriceGroupNo;
    selection.RoundMode = RoundMode;
    selection.Currencies = Currencies;
    selection.CurrencyID = CurrencyID;
    selection.Note = Note;
}

namespace {

// A working copy of the selection's items, on which a change is worked out before it becomes
// an undo command.
std::unique_ptr<TzxfOrderSelection> Scratch(const QList<QByteArray> &records)
{
    auto scratch = std::make_unique<TzxfOrderSelection>();
    for (const QByteArray &record : records)
        SelectionItemsModel::restoreItem(*scratch->AddItem(), record);
    return scratch;
}

} // namespace

SelectionEditDocument::SelectionEditDocument(QObject *parent)
    : QObject(parent)
    , m_selection(std::make_unique<TzxfOrderSelection>())
    , m_model(new SelectionItemsModel(*m_selection, this))
    , m_undoStack(new QUndoStack(this))
{
    connect(m_undoStack, &QUndoStack::indexChanged, this, &SelectionEditDocument::changed);
    connect(m_undoStack, &QUndoStack::cleanChanged, this, &SelectionEditDocument::changed);
    connect(m_model, &SelectionItemsModel::checkedEdited, this,
            [this](int row, bool checked) { setChecked({row}, checked); });
    connect(m_model, &SelectionItemsModel::moveRequested, this, &SelectionEditDocument::moveItem);
}

SelectionEditDocument::~SelectionEditDocument()
{
    // The commands refer to the selection and the model: they go first, telling no one.
    m_undoStack->disconnect(this);
    blockSignals(true);
    delete m_undoStack;
}

bool SelectionEditDocument::isSaved() const { return m_undoStack->isClean() && !m_unsavedRead; }

void SelectionEditDocument::markSaved()
{
    m_unsavedRead = false;
    m_undoStack->setClean();
    emit changed();
}

void SelectionEditDocument::markUnsavedRead()
{
    m_unsavedRead = true;
    emit changed();
}

bool SelectionEditDocument::replaceContent(const std::function<bool(TzxfOrderSelection &)> &read)
{
    m_undoStack->clear();
    m_unsavedRead = false;
    bool ok = false;
    m_model->resetWith([&] { ok = read(*m_selection); });
    m_undoStack->setClean();
    emit headerChanged();
    emit changed();
    return ok;
}

QList<QByteArray> SelectionEditDocument::records() const
{
    QList<QByteArray> result;
    for (int i = 0; i < m_selection->Count(); ++i)
        result << SelectionItemsModel::itemRecord(*m_selection->Items(i));
    return result;
}

int SelectionEditDocument::addOrder(const TzxfOrder &order, const QString &orderFile)
{
    const QList<QByteArray> before = records();
    const auto scratch = Scratch(before);
    std::set<int> updated;
    int last = -1;
    for (int p = 0; p < order.Count(); ++p) {
        const TzxfConstruction &position = *order.Positions(p);
        std::int32_t width = 0;
        std::int32_t height = 0;
        position.GetSize(width, height);
        int index = scratch->IndexOfItem(order.OrderNo, position.PosNo);
        TzxfOrderSelectionItem *item = nullptr;
        if (index < 0) {
            item = scratch->AddItem();
            index = scratch->Count() - 1;
        } else {
            item = scratch->Items(index);
            if (index < int(before.size()))
                updated.insert(index);
        }
        item->OrderNo = order.OrderNo;
        item->PosNo = position.PosNo;
        item->Width = float(width);
        item->Height = float(height);
        item->Count = position.Count;
        item->PosName = position.Name;
        item->OrderFile = orderFile;
        last = index;
    }
    if (last < 0)
        return -1;
    QList<ItemChange> changes;
    for (int index : updated)
        changes.append({index, before.at(index), SelectionItemsModel::itemRecord(*scratch->Items(index))});
    QList<QByteArray> appended;
    for (int i = int(before.size()); i < scratch->Count(); ++i)
        appended << SelectionItemsModel::itemRecord(*scratch->Items(i));
    m_undoStack->push(new UpdateItemsCommand(*this, changes, appended, last, QStringLiteral("добавление заказа")));
    return last;
}

void SelectionEditDocument::deleteItem(int index)
{
    if (index >= 0 && index < m_selection->Count())
        m_undoStack->push(new DeleteItemCommand(*this, index));
}

void SelectionEditDocument::setChecked(const QList<int> &rows, bool checked)
{
    if (!rows.isEmpty())
        m_undoStack->push(new SetCheckedCommand(*this, rows, checked));
}

void SelectionEditDocument::moveItem(int from, int to)
{
    const int count = m_selection->Count();
    if (from == to || from < 0 || to < 0 || from >= count || to >= count)
        return;
    std::vector<int> order(static_cast<std::size_t>(count));
    std::iota(order.begin(), order.end(), 0);
    order.erase(order.begin() + from);
    order.insert(order.begin() + to, from);
    m_undoStack->push(new PermuteItemsCommand(*this, std::move(order), QStringLiteral("перемещение позиции")));
}

void SelectionEditDocument::sortBy(void (TzxfOrderSelection::*sort)(), const QString &text)
{
    // The selection's own sort decides; the new order of rows is read from it and the items are
    // put back, so that the command makes the change (and the list follows it).
    const int count = m_selection->Count();
    std::unordered_map<const TzxfOrderSelectionItem *, int> oldIndex;
    for (int i = 0; i < count; ++i)
        oldIndex.emplace(m_selection->Items(i), i);
    ((*m_selection).*sort)();
    std::vector<int> from(static_cast<std::size_t>(count));
    std::vector<int> back(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        from[std::size_t(i)] = oldIndex.at(m_selection->Items(i));
        back[std::size_t(from[std::size_t(i)])] = i;
    }
    m_selection->PermuteItems(back);
    m_undoStack->push(new PermuteItemsCommand(*this, std::move(from), text));
}

void SelectionEditDocument::sortByOrder()
{
    sortBy(&TzxfOrderSelection::SortByOrder, QStringLiteral("сортировка по заказам"));
}

void SelectionEditDocument::sortByPosition()
{
    sortBy(&TzxfOrderSelection::SortByPosition, QStringLiteral("сортировка по позициям"));
}

void SelectionEditDocument::sortByProduct()
{
    sortBy(&TzxfOrderSelection::SortByProduct, QStringLiteral("сортировка по изделиям"));
}

void SelectionEditDocument::sortByFile()
{
    sortBy(&TzxfOrderSelection::SortByFile, QStringLiteral("сортировка по файлам"));
}

void SelectionEditDocument::refresh()
{
    const QList<QByteArray> before = records();
    const auto scratch = Scratch(before);
    scratch->Refresh(true);
    QList<ItemChange> changes;
    for (int i = 0; i < scratch->Count(); ++i)
        changes.append({i, before.at(i), SelectionItemsModel::itemRecord(*scratch->Items(i))});
    if (!changes.isEmpty())
        m_undoStack->push(new UpdateItemsCommand(*this, changes, {}, -1, QStringLiteral("обновление данных")));
}

void SelectionEditDocument::changeHeader(const SelectionHeader &before, const SelectionHeader &after)
{
    m_undoStack->push(new ChangeSelectionHeaderCommand(*this, before, after));
}

} // namespace zxf
