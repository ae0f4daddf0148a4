#include "Order.h"

#include "AtomicFile.h"
#include "FileVersion.h"
#include "MaterialMerger.h"
#include "VersionPolicy.h"
#include "core/Cp1251.h"
#include "core/Error.h"
#include "core/Messages.h"
#include "core/SpecStream.h"
#include "engine/Construction.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <thread>

namespace zxf {

const QString TzxfOrder::DefaultSignature = QStringLiteral("Zorvex Furniture Order File");
const QString TzxfOrder::CurrentVersion = QStringLiteral("26.12.2019");

namespace {

constexpr std::int32_t MaxRates = 100'000;
constexpr std::int32_t MaxPositions = 1'000'000;
constexpr qsizetype RateRecordBytes = 2 * SpecStream::RecordSize;
// A position record holds at least twelve numbers, six texts and two sash records.
constexpr qsizetype MinPositionRecordBytes = 20 * SpecStream::RecordSize;

QString loadErrorText(const QString &reason)
{
    return QStringLiteral("Ошибка загрузки заказа!\r\n(%1)").arg(reason);
}

// The header carries four codes instead of two texts from this version on.
constexpr FileVersion FourCodesVersion(2009, 12, 10);

// amount x percent / 100, rounded once to the ten-thousandth, ties to even.
Money percentOf(Money amount, float percent)
{
    const long double raw = static_cast<long double>(amount.raw()) * percent / 100.0L;
    return Money::fromRaw(static_cast<std::int64_t>(std::nearbyint(raw)));
}

void failTrailingData(const SpecStream &stream)
{
    if (!stream.atEnd())
        throw Error(QStringLiteral("Лишние данные в конце файла: %1 байт с смещения %2")
                        .arg(stream.remaining())
                        .arg(stream.position()));
}

} // namespace

TzxfOrder::TzxfOrder()
    : TimeStamp1(DateTime::now()), TimeStamp2(TimeStamp1), RegDate(DateTime::today())
{
}

TzxfOrder::~TzxfOrder() = default;

TzxfConstruction *TzxfOrder::Positions(int index) const
{
    return m_positions.at(std::size_t(index)).get();
}

TzxfConstruction *TzxfOrder::AddPosition()
{
    m_positions.push_back(std::make_unique<TzxfConstruction>(this));
    return m_positions.back().get();
}

void TzxfOrder::Clear()
{
    m_positions.clear();
}

void TzxfOrder::DeletePosition(int index)
{
    if (index < 0 || std::size_t(index) >= m_positions.size())
        throw Error(QStringLiteral("Неверный номер позиции %1").arg(index));
    m_positions.erase(m_positions.begin() + index);
}

TzxfConstruction *TzxfOrder::FindPosition(const QString &posNo) const
{
    const QString wanted = posNo.toUpper();
    for (const auto &position : m_positions)
        if (position->PosNo.toUpper() == wanted)
            return position.get();
    return nullptr;
}

int TzxfOrder::CheckedCount() const
{
    return int(std::count_if(m_positions.begin(), m_positions.end(),
                             [](const auto &position) { return position->Included; }));
}

TzxfConstruction *TzxfOrder::FirstChecked()
{
    m_cursor = 0;
    return NextChecked();
}

TzxfConstruction *TzxfOrder::NextChecked()
{
    while (m_cursor < m_positions.size()) {
        TzxfConstruction *position = m_positions[m_cursor++].get();
        if (position->Included)
            return position;
    }
    m_cursor = m_positions.size() + 1;
    return nullptr;
}

Money TzxfOrder::PositionsSum() const
{
    Money sum;
    for (const auto &position : m_positions)
        if (position->Included)
            sum += position->UnitsCost();
    return sum;
}

Money TzxfOrder::NDSSum() const
{
    return GetTotalNDS ? percentOf(PositionsSum(), NDSTax) : Money();
}

Money TzxfOrder::TotalSum() const
{
    return PositionsSum() + NDSSum();
}

void TzxfOrder::SortByPosition()
{
    std::stable_sort(m_positions.begin(), m_positions.end(), [](const auto &a, const auto &b) {
        return Cp1251Compare(a->PosNo, b->PosNo) < 0;
    });
}

void TzxfOrder::SortByProduct()
{
    std::stable_sort(m_positions.begin(), m_positions.end(), [](const auto &a, const auto &b) {
        return Cp1251Compare(a->Name, b->Name) < 0;
    });
}

void TzxfOrder::CollectMaterials(TzxfMatList *target) const
{
    if (!target)
        return;
    MaterialMerger merger(*target);
    for (const auto &position : m_positions)
        if (position->Included)
            merger.addPosition(*position);
}

void TzxfOrder::SaveToStream(SpecStream &stream) const
{
    writeHeader(stream);
    for (const auto &position : m_positions)
        position->SaveToStream(stream);
}

void TzxfOrder::writeHeader(SpecStream &stream) const
{
    stream.writeString(FileSignature);
    stream.writeString(CurrentVersion);
    stream.writeInt32(Reserved1);
    stream.writeInt32(Reserved2);
    stream.writeDate(TimeStamp1.days());
    stream.writeDate(TimeStamp2.days());
    stream.writeInt32(Reserved3);
    for (const QString *text : {&OrderNo, &AltOrderNo, &Customer, &ObjectName, &Address, &Phone, &Remark})
        stream.writeString(*text);
    stream.writeDate(RegDate.days());
    stream.writeBoolean(RegDateSet);
    for (const QString *text : {&ProfSys, &InnerProfColor, &OuterProfColor, &FurnSys, &FurnColor, &Handle})
        stream.writeString(*text);
    for (std::int32_t code : {Falz, Dorn, StulpType, OpenType})
        stream.writeInt32(code);
    stream.writeInt32(PriceGroupNo);
    stream.writeReal(NDSTax);
    stream.writeBoolean(GetTotalNDS);
    stream.writeBoolean(ShowIncludeNDS);
    stream.writeInt32(CurrencyCount());
    for (const TzxfCurrencyItem &rate : Currencies)
        rate.SaveToStream(stream);
    stream.writeInt32(CurrencyID);
    stream.writeLines(Note);
    stream.writeInt32(Count());
}

QList<QByteArray> TzxfOrder::SaveToChunks() const
{
    SpecStream header;
    writeHeader(header);
    QList<QByteArray> chunks{header.data()};
    // Positions are independent of each other: a large order composes its parts on several
    // threads, each into a buffer sized once, and the parts follow each other in list order.
    const std::size_t parts = m_positions.size() < ParallelPositions
                                  ? 1
                                  : std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 8);
    const std::size_t perPart = (m_positions.size() + parts - 1) / std::max<std::size_t>(parts, 1);
    std::vector<QByteArray> composed(parts);
    std::vector<std::exception_ptr> failures(parts);
    const auto compose = [&](std::size_t part) {
        try {
            const std::size_t first = part * perPart;
            const std::size_t last = std::min(m_positions.size(), first + perPart);
            QByteArray buffer;
            buffer.reserve(estimatedSize(first, last));
            SpecStream stream(std::move(buffer));
            for (std::size_t i = first; i < last; ++i)
                m_positions[i]->SaveToStream(stream);
            composed[part] = stream.data();
        } catch (...) {
            failures[part] = std::current_exception();
        }
    };
    std::vector<std::thread> threads;
    for (std::size_t part = 1; part < parts; ++part)
        threads.emplace_back(compose, part);
    compose(0);
    for (std::thread &thread : threads)
        thread.join();
    for (const std::exception_ptr &failure : failures)
        if (failure)
            std::rethrow_exception(failure);
    for (QByteArray &part : composed)
        chunks.append(std::move(part));
    return chunks;
}

QByteArray TzxfOrder::SaveToBytes() const
{
    const QList<QByteArray> chunks = SaveToChunks();
    qsizetype total = 0;
    for (const QByteArray &chunk : chunks)
        total += chunk.size();
    QByteArray data;
    data.reserve(total);
    for (const QByteArray &chunk : chunks)
        data.append(chunk);
    return data;
}

qsizetype TzxfOrder::estimatedSize(std::size_t first, std::size_t last) const
{
    constexpr qsizetype Record = SpecStream::RecordSize;
    qsizetype size = 0;
    for (std::size_t i = first; i < last; ++i) {
        const TzxfConstruction &position = *m_positions[i];
        size += 16 * Record + 128;
        for (const TzxfFlugel *sash : {position.Sash1.get(), position.Sash2.get()}) {
            size += 4 * Record + qsizetype(sash->Points.size()) * 2 * Record
                  + qsizetype(sash->Sides.size()) * 12 * Record
                  + qsizetype(sash->Materials.size()) * (7 * Record + 16);
            if (sash->Composition)
                size += 24 * Record + 128 + qsizetype(sash->Composition->Items.size()) * (8 * Record + 64);
        }
    }
    return size;
}

FileLoadResult TzxfOrder::LoadFromBytes(const QByteArray &data, VersionPolicy &policy)
{
    auto scratch = std::make_unique<TzxfOrder>();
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

FileLoadResult TzxfOrder::readBody(SpecStream &stream, VersionPolicy &policy)
{
    stream.readString(); // the signature is not checked: the extension tells the kind
    FileVersion = stream.readString();
    Reserved1 = stream.readInt32();
    Reserved2 = stream.readInt32();
    TimeStamp1 = DateTime(stream.readDate());
    TimeStamp2 = DateTime(stream.readDate());
    Reserved3 = stream.readInt32();

    FileLoadResult result{FileLoadResult::Status::Loaded, {}};
    switch (CheckFileVersion(FileVersion, CurrentVersion)) {
    case VersionCheck::Current:
        break;
    case VersionCheck::Older:
        result.message = QStringLiteral("Необходимо конвертировать файл заказа!\r\nЗагружаемая версия: %1\r\n"
                                        "Текущая версия: %2")
                             .arg(FileVersion, CurrentVersion);
        if (!policy.confirmConversion(result.message))
            return {FileLoadResult::Status::ConversionDeclined, result.message};
        result.status = FileLoadResult::Status::Converted;
        break;
    case VersionCheck::Newer:
        result.message = QStringLiteral("Вы пытаетесь открыть заказ, созданный более новой версией программы, "
                                        "чем текущая.\r\nДанный модуль технолога поддерживает файлы заказа\r\n"
                                        "версии не старше: %1!\r\nЗагружаемая версия: %2")
                             .arg(CurrentVersion, FileVersion);
        policy.refuseNewerVersion(result.message);
        return {FileLoadResult::Status::NewerVersion, result.message};
    }
    const zxf::FileVersion version = zxf::FileVersion::parse(FileVersion);

    for (QString *text : {&OrderNo, &AltOrderNo, &Customer, &ObjectName, &Address, &Phone, &Remark})
        *text = stream.readString();
    RegDate = DateTime(stream.readDate());
    RegDateSet = stream.readBoolean();
    for (QString *text : {&ProfSys, &InnerProfColor, &OuterProfColor, &FurnSys, &FurnColor, &Handle})
        *text = stream.readString();
    if (version < FourCodesVersion) {
        LegacyText1 = stream.readString();
        LegacyText2 = stream.readString();
    } else {
        for (std::int32_t *code : {&Falz, &Dorn, &StulpType, &OpenType})
            *code = stream.readInt32();
    }
    PriceGroupNo = stream.readInt32();
    NDSTax = stream.readSingle();
    GetTotalNDS = stream.readBoolean();
    ShowIncludeNDS = stream.readBoolean();
    const std::int32_t rateCount = stream.readCount(MaxRates, RateRecordBytes);
    for (std::int32_t i = 0; i < rateCount; ++i)
        Currencies.emplace_back().LoadFromStream(stream);
    CurrencyID = stream.readInt32();
    Note = stream.readLines();
    readPositions(stream, version.positionKey());
    failTrailingData(stream);
    return result;
}

void TzxfOrder::readPositions(SpecStream &stream, int positionKey)
{
    const std::int32_t count = stream.readCount(MaxPositions, MinPositionRecordBytes);
    m_positions.reserve(std::size_t(count));
    for (std::int32_t i = 0; i < count; ++i)
        AddPosition()->LoadFromStream(stream, positionKey);
}

void TzxfOrder::takeContent(TzxfOrder &source)
{
    *this = std::move(source);
    for (const auto &position : m_positions)
        position->Order = this;
    m_cursor = 0;
}

FileLoadResult TzxfOrder::ReadFile(const QString &fileName, VersionPolicy &policy)
{
    QByteArray data;
    try {
        data = AtomicFile::readAll(fileName);
    } catch (const Error &e) {
        return {FileLoadResult::Status::Failed, loadErrorText(e.message())};
    }
    return LoadFromBytes(data, policy);
}

void TzxfOrder::WriteFile(const QString &fileName)
{
    try {
        AtomicFile::write(fileName, SaveToChunks());
        FileVersion = CurrentVersion;
    } catch (const Error &e) {
        throw Error(QStringLiteral("Ошибка сохранения заказа!\r\n(%1)").arg(e.message()));
    }
}

bool TzxfOrder::SaveToFile(const QString &fileName)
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

bool TzxfOrder::LoadFromFile(const QString &fileName, bool &converted)
{
    MessageBoxVersionPolicy policy;
    return LoadFromFile(fileName, converted, policy);
}

bool TzxfOrder::LoadFromFile(const QString &fileName, bool &converted, VersionPolicy &policy)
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
