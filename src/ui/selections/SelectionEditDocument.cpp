/*
 * Holds the selection being edited together with its list model, and turns every edit into an undo
 * command pushed onto the document's stack. Changes to items are first worked out on a scratch
 * copy rebuilt from the items' records. Only the records before and after the change, and row
 * indexes, go into the command. Sorting and moving hand the model a permutation of rows. Header
 * edits travel as two SelectionHeader values that the command applies to the selection.
 */
#include "ui/selections/SelectionEditDocument.h"

#include "engine/Construction.h"
#include "orders/Order.h"
#include "orders/OrderSelection.h"
#include "ui/selections/SelectionEditCommands.h"

#include <set>

namespace zxf {

namespace {

// Hands every header value with the selection's own to copy, in both directions from one list.
template <typename Header, typename Selection, typename Copy>
void eachHeaderValue(Header &header, Selection &selection, Copy copy)
{
    // Of and applyTo both go through this one list, so a header value added here is copied both
    // ways; it must also be a member of SelectionHeader, whose defaulted == compares every member.
    copy(header.SelectionNo, selection.SelectionNo);
    copy(header.RegDate, selection.RegDate);
    copy(header.Name, selection.Name);
    copy(header.NDSTax, selection.NDSTax);
    copy(header.PriceGroupNo, selection.PriceGroupNo);
    copy(header.RoundMode, selection.RoundMode);
    copy(header.Currencies, selection.Currencies);
    copy(header.CurrencyID, selection.CurrencyID);
    copy(header.Note, selection.Note);
}

} // namespace

SelectionHeader SelectionHeader::Of(const TzxfOrderSelection &selection)
{
    SelectionHeader h;
    eachHeaderValue(h, selection, [](auto &value, const auto &own) { value = own; });
    return h;
}

void SelectionHeader::applyTo(TzxfOrderSelection &selection) const
{
    eachHeaderValue(*this, selection, [](const auto &value, auto &own) { own = value; });
}

namespace {

// A working copy of the selection's items, on which a change is worked out before it becomes
// an undo command.
std::unique_ptr<TzxfOrderSelection> Scratch(const QList<QByteArray> &records)
{
    // The live selection stays untouched while a change is computed; only the pushed command
    // changes it, so undo and redo see the same records.
    auto scratch = std::make_unique<TzxfOrderSelection>();
    for (const QByteArray &record : records)
        SelectionItemsModel::restoreItem(*scratch->AddItem(), record);
    return scratch;
}

} // namespace

// m_selection is initialised before the model that holds a reference to it; the unique_ptr keeps
// that address fixed for the document's life.
SelectionEditDocument::SelectionEditDocument(QObject *parent)
    : UndoableDocument(parent)
    , m_selection(std::make_unique<TzxfOrderSelection>())
    , m_model(new SelectionItemsModel(*m_selection, this))
{
    // A check toggle or a drag in the list comes back here and becomes an undo command like any
    // other edit.
    connectList(
        m_model, [this](int row, bool checked) { setChecked({row}, checked); },
        [this](int from, int to) { moveItem(from, to); });
}

SelectionEditDocument::~SelectionEditDocument() = default;

bool SelectionEditDocument::replaceContent(const std::function<bool(TzxfOrderSelection &)> &read)
{
    return replaceWith(m_model, [&] { return read(*m_selection); });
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
    // The scratch copy starts as the current items, so an index below before.size() names an
    // existing row and anything at or past it is a new one.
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
        // An order that repeats a position number finds the item it appended moments before; that
        // index is past before.size(), so the item is not counted as updated and goes out with the
        // appended records instead.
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
    // With no positions nothing was touched, so no command is pushed and -1 is returned.
    if (last < 0)
        return -1;
    QList<ItemChange> changes;
    // std::set keeps the updated rows unique and ascending, so a row touched twice yields one
    // change. For example, with 3 existing items and an order of 2 positions that match row 1 and
    // nothing, changes holds row 1 and appended holds one record, and last is 3.
    for (int index : updated)
        changes.append({index, before.at(index), SelectionItemsModel::itemRecord(*scratch->Items(index))});
    QList<QByteArray> appended;
    for (int i = int(before.size()); i < scratch->Count(); ++i)
        appended << SelectionItemsModel::itemRecord(*scratch->Items(i));
    push(new UpdateItemsCommand(*this, changes, appended, last, QStringLiteral("добавление заказа")));
    return last;
}

void SelectionEditDocument::deleteItem(int index)
{
    if (index >= 0 && index < m_selection->Count())
        push(new DeleteItemCommand(*this, index));
}

void SelectionEditDocument::setChecked(const QList<int> &rows, bool checked)
{
    if (!rows.isEmpty())
        push(new SetChecksCommand(*m_model, rows, checked));
}

void SelectionEditDocument::moveItem(int from, int to)
{
    // When MovedOrder gives an empty order, no command is pushed.
    std::vector<int> order = MovedOrder(m_selection->Count(), from, to);
    if (!order.empty())
        push(new PermuteRowsCommand(*m_model, std::move(order), QStringLiteral("перемещение позиции")));
}

void SelectionEditDocument::sortBy(void (TzxfOrderSelection::*sort)(), const QString &text)
{
    TzxfOrderSelection &selection = *m_selection;
    // SortedOrder runs the chosen sort and gets back the resulting order of rows. It is handed a
    // way to put the items back, so the pushed command is what applies the permutation, and undo
    // can reverse it.
    std::vector<int> from = SortedOrder(
        selection.Count(), [&selection](int i) { return selection.Items(i); }, [&] { (selection.*sort)(); },
        [&selection](const std::vector<int> &back) { selection.PermuteItems(back); });
    push(new PermuteRowsCommand(*m_model, std::move(from), text));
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
    // Every row is put into the command with its old and new record, whether or not Refresh
    // altered it. The list is empty only when the selection has no items, and then no command is
    // pushed.
    const QList<QByteArray> before = records();
    const auto scratch = Scratch(before);
    scratch->Refresh(true);
    QList<ItemChange> changes;
    for (int i = 0; i < scratch->Count(); ++i)
        changes.append({i, before.at(i), SelectionItemsModel::itemRecord(*scratch->Items(i))});
    if (!changes.isEmpty())
        push(new UpdateItemsCommand(*this, changes, {}, -1, QStringLiteral("обновление данных")));
}

void SelectionEditDocument::changeHeader(const SelectionHeader &before, const SelectionHeader &after)
{
    // The command holds the selection by reference and calls notifyHeaderChanged after applying
    // either header, so the window hears of undo and redo as well.
    push(new ChangeHeaderCommand<SelectionHeader, TzxfOrderSelection>(
        *m_selection, [this] { notifyHeaderChanged(); }, before, after, QStringLiteral("реквизиты выборки")));
}

} // namespace zxf
