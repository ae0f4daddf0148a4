#include "OrderSelection.h"

#include "AtomicFile.h"
#include "FileVersion.h"
#include "MaterialMerger.h"
#include "Order.h"
#include "OrderFilePath.h"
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

constexpr std::int32_t MaxRates = 100'000;
constexpr std::int32_t MaxItems = 10'000'000;
constexpr qsizetype RateRecordBytes = 2 * SpecStream::RecordSize;
constexpr qsizetype ItemRecordBytes = 4 * SpecStream::LengthSize + 4 * SpecStream::RecordSize;

QString loadErrorText(const QString &reason)
{
    return QStringLiteral("Ошибка загрузки выборки!\r\n(%1)").arg(reason);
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
        if (!isNew(fileName))
            return *m_order;
        m_fileName = fileName;
        m_order = std::make_unique<TzxfOrder>();
        m_loaded = false;
        const FileLoadResult result = m_order->ReadFile(fileName, m_policy);
        if (result.status == FileLoadResult::Status::Failed)
            ShowError(result.message);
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

int compareText(const QString &a, const QString &b)
{
    return Cp1251Compare(a, b);
}

} // namespace

TzxfOrderSelection::TzxfOrderSelection()
    : TimeStamp1(DateTime::now()), TimeStamp2(TimeStamp1), RegDate(DateTime::today())
{
}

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
    return m_ordersDir.isEmpty() ? OrdersDir() : m_ordersDir;
}

QString TzxfOrderSelection::ResolveItemFile(const TzxfOrderSelectionItem &item) const
{
    return ResolveOrderFile(OrdersFolder(), item.OrderFile);
}

void TzxfOrderSelection::Refresh(bool copyChecked)
{
    MessageBoxVersionPolicy boxes;
    WorkingOrder working(m_policy ? *m_policy : boxes);
    for (const auto &item : m_items) {
        const TzxfOrder &order = working.read(ResolveItemFile(*item));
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
        const QString fileName = ResolveItemFile(*item);
        if (!working.isNew(fileName))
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
        if (!item->Checked)
            continue;
        const TzxfOrder &order = working.read(ResolveItemFile(*item));
        if (const TzxfConstruction *position = working.loaded() ? order.FindPosition(item->PosNo) : nullptr)
            merger.addPosition(*position);
    }
    SortMatListByCode(*target);
    for (TzxfMatListItem &line : *target) {
        line.Price = GetArticlePrice(catalog, prices, line.Code);
        line.Sum = line.Price * double(line.Quantity);
    }
}

std::shared_ptr<TzxfConstruction> TzxfOrderSelection::LoadItemPosition(const TzxfOrderSelectionItem &item) const
{
    const QString fileName = ResolveItemFile(item);
    if (!QFileInfo::exists(fileName))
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

template <class Less>
void TzxfOrderSelection::sortItems(Less less)
{
    std::stable_sort(m_items.begin(), m_items.end(),
                     [&](const auto &a, const auto &b) { return less(*a, *b); });
}

void TzxfOrderSelection::SortByOrder()
{
    sortItems([](const TzxfOrderSelectionItem &a, const TzxfOrderSelectionItem &b) {
        if (const int c = compareText(a.OrderNo, b.OrderNo))
            return c < 0;
        return compareText(a.PosNo, b.PosNo) < 0;
    });
}

void TzxfOrderSelection::SortByPosition()
{
    sortItems([](const TzxfOrderSelectionItem &a, const TzxfOrderSelectionItem &b) {
        if (const int c = compareText(a.PosNo, b.PosNo))
            return c < 0;
        return compareText(a.OrderNo, b.OrderNo) < 0;
    });
}

void TzxfOrderSelection::SortByProduct()
{
    sortItems([](const TzxfOrderSelectionItem &a, const TzxfOrderSelectionItem &b) {
        if (const int c = compareText(a.PosName, b.PosName))
            return c < 0;
        if (const int c = compareText(a.OrderNo, b.OrderNo))
            return c < 0;
        return compareText(a.PosNo, b.PosNo) < 0;
    });
}

void TzxfOrderSelection::SortByFile()
{
    sortItems([](const TzxfOrderSelectionItem &a, const TzxfOrderSelectionItem &b) {
        if (const int c = compareText(a.OrderFile, b.OrderFile))
            return c < 0;
        if (const int c = compareText(a.OrderNo, b.OrderNo))
            return c < 0;
        return compareText(a.PosNo, b.PosNo) < 0;
    });
}

void TzxfOrderSelection::SaveToStream(SpecStream &stream) const
{
    stream.writeString(FileSignature);
    stream.writeString(CurrentVersion);
    stream.writeInt32(Reserved1);
    stream.writeInt32(Reserved2);
    stream.writeDate(TimeStamp1.days());
    stream.writeDate(TimeStamp2.days());
    stream.writeInt32(Reserved3);
    stream.writeString(SelectionNo);
    stream.writeDate(RegDate.days());
    stream.writeString(Name);
    stream.writeInt32(CurrencyCount());
    for (const TzxfCurrencyItem &rate : Currencies)
        rate.SaveToStream(stream);
    stream.writeInt32(CurrencyID);
    stream.writeInt32(PriceGroupNo);
    stream.writeReal(NDSTax);
    stream.writeByte(RoundMode);
    stream.writeLines(Note);
    stream.writeInt32(Count());
    for (const auto &item : m_items)
        item->SaveToStream(stream);
}

QByteArray TzxfOrderSelection::SaveToBytes() const
{
    SpecStream stream;
    SaveToStream(stream);
    return stream.data();
}

FileLoadResult TzxfOrderSelection::LoadFromBytes(const QByteArray &data, VersionPolicy &policy)
{
    auto scratch = std::make_unique<TzxfOrderSelection>();
    FileLoadResult result;
    try {
        SpecStream stream(data);
        result = scratch->readBody(stream, policy);
    } catch (const Error &e) {
        return {FileLoadResult::Status::Failed, loadErrorText(e.message())};
    } catch (const std::bad_alloc &) {
        return {FileLoadResult::Status::Failed, loadErrorText(QStringLiteral("недостаточно памяти"))};
    }
    if (result.ok())
        takeContent(*scratch);
    return result;
}

FileLoadResult TzxfOrderSelection::readBody(SpecStream &stream, VersionPolicy &policy)
{
    if (stream.readString() != DefaultSignature)
        return {FileLoadResult::Status::Failed, QStringLiteral("Данный файл не является файлом Brenmar Tarnwell!")};
    FileVersion = stream.readString();
    FileLoadResult result{FileLoadResult::Status::Loaded, {}};
    switch (CheckFileVersion(FileVersion, CurrentVersion)) {
    case VersionCheck::Current:
        break;
    case VersionCheck::Older:
        result.message = QStringLiteral("Необходимо конвертировать файл выборки!\r\nЗагружаемая версия: %1\r\n"
                                        "Текущая версия: %2")
                             .arg(FileVersion, CurrentVersion);
        if (!policy.confirmConversion(result.message))
            return {FileLoadResult::Status::ConversionDeclined, result.message};
        result.status = FileLoadResult::Status::Converted;
        break;
    case VersionCheck::Newer:
        result.message = QStringLiteral("Вы пытаетесь открыть выборку, созданную более новой версией программы, "
                                        "чем текущая.\r\nДанный модуль поддерживает файлы выборки\r\n"
                                        "версии не старше: %1!\r\nЗагружаемая версия: %2")
                             .arg(CurrentVersion, FileVersion);
        policy.refuseNewerVersion(result.message);
        return {FileLoadResult::Status::NewerVersion, result.message};
    }
    Reserved1 = stream.readInt32();
    Reserved2 = stream.readInt32();
    TimeStamp1 = DateTime(stream.readDate());
    TimeStamp2 = DateTime(stream.readDate());
    Reserved3 = stream.readInt32();
    SelectionNo = stream.readString();
    RegDate = DateTime(stream.readDate());
    Name = stream.readString();
    const std::int32_t rateCount = stream.readCount(MaxRates, RateRecordBytes);
    for (std::int32_t i = 0; i < rateCount; ++i)
        Currencies.emplace_back().LoadFromStream(stream);
    CurrencyID = stream.readInt32();
    PriceGroupNo = stream.readInt32();
    NDSTax = stream.readSingle();
    RoundMode = stream.readByte();
    Note = stream.readLines();
    const std::int32_t count = stream.readCount(MaxItems, ItemRecordBytes);
    m_items.reserve(std::size_t(count));
    for (std::int32_t i = 0; i < count; ++i)
        AddItem()->LoadFromStream(stream);
    if (!stream.atEnd())
        throw Error(QStringLiteral("Лишние данные в конце файла: %1 байт с смещения %2")
                        .arg(stream.remaining())
                        .arg(stream.position()));
    return result;
}

void TzxfOrderSelection::takeContent(TzxfOrderSelection &source)
{
    const QString ordersDir = m_ordersDir;
    VersionPolicy *policy = m_policy;
    *this = std::move(source);
    for (const auto &item : m_items)
        item->Owner = this;
    m_ordersDir = ordersDir;
    m_policy = policy;
}

FileLoadResult TzxfOrderSelection::ReadFile(const QString &fileName, VersionPolicy &policy)
{
    QByteArray data;
    try {
        data = AtomicFile::readAll(fileName);
    } catch (const Error &e) {
        return {FileLoadResult::Status::Failed, loadErrorText(e.message())};
    }
    return LoadFromBytes(data, policy);
}

void TzxfOrderSelection::WriteFile(const QString &fileName)
{
    try {
        AtomicFile::write(fileName, SaveToBytes());
        FileVersion = CurrentVersion;
    } catch (const Error &e) {
        throw Error(QStringLiteral("Ошибка сохранения выборки!\r\n(%1)").arg(e.message()));
    }
}

bool TzxfOrderSelection::SaveToFile(const QString &fileName)
{
    if (fileName.isEmpty())
        return false;
    try {
        WriteFile(fileName);
        return true;
    } catch (const Error &e) {
        ShowError(e.message());
    }
    return false;
}

bool TzxfOrderSelection::LoadFromFile(const QString &fileName, bool &converted)
{
    MessageBoxVersionPolicy policy;
    return LoadFromFile(fileName, converted, policy);
}

bool TzxfOrderSelection::LoadFromFile(const QString &fileName, bool &converted, VersionPolicy &policy)
{
    converted = false;
    if (fileName.isEmpty())
        return false;
    const FileLoadResult result = ReadFile(fileName, policy);
    if (result.status == FileLoadResult::Status::Failed)
        ShowError(result.message);
    converted = result.converted();
    return result.ok();
}

} // namespace zxf
