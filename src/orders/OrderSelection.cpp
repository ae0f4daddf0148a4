/*
 * Keeps a selection's items (references to positions in order files) and their load, save, sort
 * and material totals. Refresh, OrderNumbers and CollectMaterials walk the items in order, resolve
 * each file through ResolveItemFile and read it with a WorkingOrder, so that consecutive items of
 * one file share a single read. Items are created with the selection as their Owner, and
 * takeContent puts that link back after a load. readContent reads the fields in the same order
 * SaveToStream writes them.
 */
#include "OrderSelection.h"

#include "MaterialMerger.h"
#include "Order.h"
#include "OrderFilePath.h"
#include "Permutation.h"
#include "VersionPolicy.h"
#include "catalog/CatalogLookups.h"
#include "config/InstallConfig.h"
#include "core/Cp1251.h"
#include "core/Error.h"
#include "core/Messages.h"
#include "core/SpecStream.h"
#include "engine/Construction.h"

#include <QFileInfo>

#include <algorithm>

namespace zxf {

const QString TzxfOrderSelection::DefaultSignature = QStringLiteral("Zorvex Furniture Selection File");
const QString TzxfOrderSelection::CurrentVersion = QStringLiteral("06.10.2015");

namespace {

// Ceiling on the item count read from a file; readCount gets it together with ItemRecordBytes.
constexpr std::int32_t MaxItems = 10'000'000;
// Byte size of one item record passed to readCount: four length fields plus four record fields.
constexpr qsizetype ItemRecordBytes = 4 * SpecStream::LengthSize + 4 * SpecStream::RecordSize;

const OrderDocument::Kind &selectionKind()
{
    // A function-local static is built once, on first use, and the same Kind is then shared by
    // every selection.
    static const OrderDocument::Kind kind{
        TzxfOrderSelection::DefaultSignature,
        TzxfOrderSelection::CurrentVersion,
        QStringLiteral("Ошибка загрузки выборки!\r\n(%1)"),
        QStringLiteral("Ошибка сохранения выборки!\r\n(%1)"),
        QStringLiteral("Необходимо конвертировать файл выборки!\r\nЗагружаемая версия: %1\r\nТекущая версия: %2"),
        QStringLiteral("Вы пытаетесь открыть выборку, созданную более новой версией программы, чем текущая.\r\n"
                       "Данный модуль поддерживает файлы выборки\r\nверсии не старше: %1!\r\nЗагружаемая версия: %2")};
    return kind;
}

// Reads the order files of consecutive items once: a file is read again only when the
// resolved name differs from the one read last. A file that cannot be read is reported by
// the reader's message and yields an empty order.
class WorkingOrder
{
public:
    explicit WorkingOrder(VersionPolicy &policy) : m_policy(policy) {}

    // Whether the name differs from the last one read.
    bool isNew(const QString &fileName) const { return !m_order || fileName != m_fileName; }

    const TzxfOrder &read(const QString &fileName)
    {
        // Same name as the previous call: the order already held is returned, even one that failed
        // to load, so a failing file is reported once per run of consecutive items.
        if (!isNew(fileName))
            return *m_order;
        m_fileName = fileName;
        m_order = std::make_unique<TzxfOrder>();
        m_loaded = false;
        const FileLoadResult result = m_order->ReadFile(fileName, m_policy);
        if (result.status == FileLoadResult::Status::Failed)
            ShowError(result.message);
        // loaded() can be false here while the returned order is an empty object, so callers must
        // check loaded() before looking up positions.
        m_loaded = result.ok();
        return *m_order;
    }

    bool loaded() const { return m_loaded; }

private:
    VersionPolicy &m_policy;
    QString m_fileName;
    std::unique_ptr<TzxfOrder> m_order;
    bool m_loaded = false;
};

// The order file of an item, or empty, with the refusal shown, for a stored name that leads
// out of the orders folder.
QString itemFileOrRefusal(const TzxfOrderSelection &selection, const TzxfOrderSelectionItem &item)
{
    try {
        // ResolveItemFile throws Error for a stored name that leads out of the orders folder; the
        // message is shown here and the caller sees an empty name.
        return selection.ResolveItemFile(item);
    } catch (const Error &e) {
        ShowError(e.message());
        return {};
    }
}

} // namespace

TzxfOrderSelection::TzxfOrderSelection() : OrderDocument(selectionKind()) {}

TzxfOrderSelection::~TzxfOrderSelection() = default;

TzxfOrderSelectionItem *TzxfOrderSelection::Items(int index) const
{
    return m_items.at(std::size_t(index)).get();
}

TzxfOrderSelectionItem *TzxfOrderSelection::AddItem()
{
    m_items.push_back(std::make_unique<TzxfOrderSelectionItem>(this));
    return m_items.back().get();
}

TzxfOrderSelectionItem *TzxfOrderSelection::InsertItem(int index)
{
    // index equal to Count() is allowed and appends, unlike DeleteItem.
    if (index < 0 || std::size_t(index) > m_items.size())
        throw Error(QStringLiteral("Неверный номер элемента выборки %1").arg(index));
    return m_items.insert(m_items.begin() + index, std::make_unique<TzxfOrderSelectionItem>(this))->get();
}

void TzxfOrderSelection::PermuteItems(const std::vector<int> &from)
{
    PermuteOwned(m_items, from, QStringLiteral("Неверный порядок элементов выборки"));
}

void TzxfOrderSelection::DeleteItem(int index)
{
    if (index < 0 || std::size_t(index) >= m_items.size())
        throw Error(QStringLiteral("Неверный номер элемента выборки %1").arg(index));
    m_items.erase(m_items.begin() + index);
}

void TzxfOrderSelection::Clear()
{
    m_items.clear();
}

int TzxfOrderSelection::IndexOfItem(const QString &orderNo, const QString &posNo) const
{
    // Both sides are upper-cased, so "a1" and "A1" match; the scan is linear and returns the first
    // hit.
    const QString order = orderNo.toUpper();
    const QString pos = posNo.toUpper();
    for (std::size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i]->OrderNo.toUpper() == order && m_items[i]->PosNo.toUpper() == pos)
            return int(i);
    return -1;
}

int TzxfOrderSelection::CheckedCount() const
{
    return int(std::count_if(m_items.begin(), m_items.end(), [](const auto &item) { return item->Checked; }));
}

QString TzxfOrderSelection::OrdersFolder() const
{
    // An empty override falls back to the configured OrdersDir.
    return m_ordersDir.isEmpty() ? OrdersDir() : m_ordersDir;
}

QString TzxfOrderSelection::ResolveItemFile(const TzxfOrderSelectionItem &item) const
{
    return ResolveOrderFile(OrdersFolder(), item.OrderFile);
}

void TzxfOrderSelection::Refresh(bool copyChecked)
{
    // boxes is declared before working because working keeps a reference to whichever policy is
    // chosen.
    MessageBoxVersionPolicy boxes;
    WorkingOrder working(m_policy ? *m_policy : boxes);
    for (const auto &item : m_items) {
        const QString fileName = itemFileOrRefusal(*this, *item);
        if (fileName.isEmpty())
            continue;
        const TzxfOrder &order = working.read(fileName);
        // Items whose file failed or whose position number no longer exists are passed over and
        // keep their old values.
        TzxfConstruction *position = working.loaded() ? order.FindPosition(item->PosNo) : nullptr;
        if (!position)
            continue;
        if (copyChecked)
            item->Checked = position->Included;
        item->OrderNo = order.OrderNo;
        item->PosNo = position->PosNo;
        item->Count = position->Count;
        item->PosName = position->Name;
        std::int32_t width = 0;
        std::int32_t height = 0;
        // GetSize fills integer width and height, which are stored in the item as floats.
        position->GetSize(width, height);
        item->Width = float(width);
        item->Height = float(height);
    }
}

QString TzxfOrderSelection::OrderNumbers() const
{
    MessageBoxVersionPolicy boxes;
    WorkingOrder working(m_policy ? *m_policy : boxes);
    QStringList numbers;
    for (const auto &item : m_items) {
        const QString fileName = itemFileOrRefusal(*this, *item);
        // Only a change of file reads and lists a number. For files A, A, B, A the result is the
        // numbers of A, B and A. A refused item leaves the last file unchanged.
        if (fileName.isEmpty() || !working.isNew(fileName))
            continue;
        const TzxfOrder &order = working.read(fileName);
        if (working.loaded())
            numbers << order.OrderNo;
    }
    return numbers.join(QLatin1Char(','));
}

void TzxfOrderSelection::CollectMaterials(TzxfMatList *target, const CatalogSnapshot &catalog,
                                          const PriceContext &prices) const
{
    if (!target)
        return;
    MessageBoxVersionPolicy boxes;
    WorkingOrder working(m_policy ? *m_policy : boxes);
    MaterialMerger merger(*target);
    for (const auto &item : m_items) {
        // Unchecked items are passed over before their file is resolved, so no refusal is shown
        // for them.
        const QString fileName = item->Checked ? itemFileOrRefusal(*this, *item) : QString();
        if (fileName.isEmpty())
            continue;
        const TzxfOrder &order = working.read(fileName);
        if (const TzxfConstruction *position = working.loaded() ? order.FindPosition(item->PosNo) : nullptr)
            merger.addPosition(*position);
    }
    // Pricing runs after merging and sorting, so each merged line is priced once. Example: Price
    // 12.5 and Quantity 4 give Sum 50.
    SortMatListByCode(*target);
    for (TzxfMatListItem &line : *target) {
        line.Price = GetArticlePrice(catalog, prices, line.Code);
        line.Sum = line.Price * double(line.Quantity);
    }
}

std::shared_ptr<TzxfConstruction> TzxfOrderSelection::LoadItemPosition(const TzxfOrderSelectionItem &item) const
{
    const QString fileName = itemFileOrRefusal(*this, item);
    // A missing file returns nullptr without any message. Only a failed read is shown.
    if (fileName.isEmpty() || !QFileInfo::exists(fileName))
        return nullptr;
    auto order = std::make_shared<TzxfOrder>();
    MessageBoxVersionPolicy boxes;
    const FileLoadResult result = order->ReadFile(fileName, m_policy ? *m_policy : boxes);
    if (result.status == FileLoadResult::Status::Failed)
        ShowError(result.message);
    if (!result.ok())
        return nullptr;
    TzxfConstruction *position = order->FindPosition(item.PosNo);
    if (!position)
        return nullptr;
    // The position shares the ownership of its order.
    return std::shared_ptr<TzxfConstruction>(order, position);
}

void TzxfOrderSelection::sortItems(std::initializer_list<QString TzxfOrderSelectionItem::*> keys)
{
    // A stable sort together with the comparator returning false when every key is equal keeps
    // items with equal keys in their current order.
    std::stable_sort(m_items.begin(), m_items.end(), [keys](const auto &a, const auto &b) {
        for (const auto key : keys)
            if (const int c = Cp1251Compare((*a).*key, (*b).*key))
                return c < 0;
        return false;
    });
}

void TzxfOrderSelection::SortByOrder()
{
    using Item = TzxfOrderSelectionItem;
    sortItems({&Item::OrderNo, &Item::PosNo});
}

void TzxfOrderSelection::SortByPosition()
{
    using Item = TzxfOrderSelectionItem;
    sortItems({&Item::PosNo, &Item::OrderNo});
}

void TzxfOrderSelection::SortByProduct()
{
    using Item = TzxfOrderSelectionItem;
    sortItems({&Item::PosName, &Item::OrderNo, &Item::PosNo});
}

void TzxfOrderSelection::SortByFile()
{
    using Item = TzxfOrderSelectionItem;
    sortItems({&Item::OrderFile, &Item::OrderNo, &Item::PosNo});
}

void TzxfOrderSelection::SaveToStream(SpecStream &stream) const
{
    // The fields are written in the order readContent reads them back, and the item count comes
    // right before the item records, so any change must be made on both sides.
    writeHead(stream);
    stream.writeString(SelectionNo);
    stream.writeDate(RegDate.days());
    stream.writeString(Name);
    writeRates(stream);
    stream.writeInt32(CurrencyID);
    stream.writeInt32(PriceGroupNo);
    stream.writeReal(NDSTax);
    stream.writeByte(RoundMode);
    stream.writeLines(Note);
    stream.writeInt32(Count());
    for (const auto &item : m_items)
        item->SaveToStream(stream);
}

std::unique_ptr<OrderDocument> TzxfOrderSelection::createEmpty() const
{
    return std::make_unique<TzxfOrderSelection>();
}

FileLoadResult TzxfOrderSelection::readContent(SpecStream &stream, VersionPolicy &policy)
{
    if (stream.readString() != DefaultSignature)
        return {FileLoadResult::Status::Failed, QStringLiteral("Данный файл не является файлом Brenmar Tarnwell!")};
    FileVersion = stream.readString();
    // A result that is not ok stops the load before any other field is read. An ok result is
    // returned at the end as it is, so a status from checkVersion reaches the caller.
    const FileLoadResult result = checkVersion(policy);
    if (!result.ok())
        return result;
    readStamps(stream);
    SelectionNo = stream.readString();
    RegDate = DateTime(stream.readDate());
    Name = stream.readString();
    readRates(stream);
    CurrencyID = stream.readInt32();
    PriceGroupNo = stream.readInt32();
    NDSTax = stream.readSingle();
    RoundMode = stream.readByte();
    Note = stream.readLines();
    // count bounds the reserve and the loop below, and requireEnd then checks that no bytes are
    // left after the last item.
    const std::int32_t count = stream.readCount(MaxItems, ItemRecordBytes);
    m_items.reserve(std::size_t(count));
    for (std::int32_t i = 0; i < count; ++i)
        AddItem()->LoadFromStream(stream);
    requireEnd(stream);
    return result;
}

void TzxfOrderSelection::takeContent(OrderDocument &source)
{
    // The orders folder and the version policy belong to this object, not to the file. They are
    // saved here and put back after the move assignment has overwritten them with the source's
    // values.
    const QString ordersDir = m_ordersDir;
    VersionPolicy *policy = m_policy;
    *this = std::move(static_cast<TzxfOrderSelection &>(source));
    // The moved items still name the source as Owner, so each one is pointed at this selection.
    for (const auto &item : m_items)
        item->Owner = this;
    m_ordersDir = ordersDir;
    m_policy = policy;
}

} // namespace zxf
