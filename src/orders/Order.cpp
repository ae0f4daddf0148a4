/*
 * An order document and its owned positions, with its file format and totals. Positions are held
 * as unique pointers, and each one points back to the order through Order. Reading fills a fresh
 * TzxfOrder, checks the version after the head, and then reads the header, the rates, the notes
 * and the positions in the order SaveToStream writes them. A complete read is handed over through
 * takeContent, which moves the content and re-points every position at the new owner.
 */
#include "Order.h"

#include "ContourLimits.h"
#include "FileVersion.h"
#include "MaterialMerger.h"
#include "Permutation.h"
#include "core/Cp1251.h"
#include "core/Error.h"
#include "core/SpecStream.h"
#include "engine/Construction.h"

#include <algorithm>
#include <cmath>

namespace zxf {

const QString TzxfOrder::DefaultSignature = QStringLiteral("Zorvex Furniture Order File");
const QString TzxfOrder::CurrentVersion = QStringLiteral("26.12.2019");

namespace {

// Upper bound on the position count a file may claim.
constexpr std::int32_t MaxPositions = 1'000'000;
// A position record holds at least twelve numbers, six texts and two sash records.
constexpr qsizetype MinPositionRecordBytes = 20 * SpecStream::RecordSize;

// The header carries four codes instead of two texts from this version on.
constexpr FileVersion FourCodesVersion(2009, 12, 10);

// Built once on first use and returned by reference, because OrderDocument keeps a pointer to this
// Kind for its whole life.
const OrderDocument::Kind &orderKind()
{
    static const OrderDocument::Kind kind{
        TzxfOrder::DefaultSignature,
        TzxfOrder::CurrentVersion,
        QStringLiteral("Ошибка загрузки заказа!\r\n(%1)"),
        QStringLiteral("Ошибка сохранения заказа!\r\n(%1)"),
        QStringLiteral("Необходимо конвертировать файл заказа!\r\nЗагружаемая версия: %1\r\nТекущая версия: %2"),
        QStringLiteral("Вы пытаетесь открыть заказ, созданный более новой версией программы, чем текущая.\r\n"
                       "Данный модуль технолога поддерживает файлы заказа\r\nверсии не старше: %1!\r\n"
                       "Загружаемая версия: %2")};
    return kind;
}

// amount x percent / 100, rounded once to the ten-thousandth, ties to even.
Money percentOf(Money amount, float percent)
{
    // With amount.raw() at 1234567 and 20 percent, raw is 246913.4, which is stored as 246913. The
    // long double product keeps the int64 raw value without the precision loss of float.
    const long double raw = static_cast<long double>(amount.raw()) * percent / 100.0L;
    return Money::fromRaw(static_cast<std::int64_t>(std::nearbyint(raw)));
}

} // namespace

TzxfOrder::TzxfOrder() : OrderDocument(orderKind()) {}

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

TzxfConstruction *TzxfOrder::InsertPosition(int index)
{
    // An index equal to Count() is accepted and appends at the end.
    if (index < 0 || std::size_t(index) > m_positions.size())
        throw Error(QStringLiteral("Неверный номер позиции %1").arg(index));
    const auto inserted = m_positions.insert(m_positions.begin() + index, std::make_unique<TzxfConstruction>(this));
    return inserted->get();
}

void TzxfOrder::PermutePositions(const std::vector<int> &from)
{
    PermuteOwned(m_positions, from, QStringLiteral("Неверный порядок позиций"));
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
    // Both sides are upper-cased, so "a1" finds a position numbered "A1".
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
    // m_cursor is the index of the next position to look at. Walking on from a returned position
    // resumes right after it.
    while (m_cursor < m_positions.size()) {
        TzxfConstruction *position = m_positions[m_cursor++].get();
        if (position->Included)
            return position;
    }
    // Past the end, the cursor stays beyond the last index, so later NextChecked calls on an
    // unchanged list keep returning nullptr until FirstChecked resets it.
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
    sortPositions(&TzxfConstruction::PosNo);
}

void TzxfOrder::SortByProduct()
{
    sortPositions(&TzxfConstruction::Name);
}

void TzxfOrder::sortPositions(QString TzxfConstruction::*key)
{
    // The member pointer lets one stable sort serve both keys. Positions with equal keys keep
    // their current order.
    std::stable_sort(m_positions.begin(), m_positions.end(),
                     [key](const auto &a, const auto &b) { return Cp1251Compare((*a).*key, (*b).*key) < 0; });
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
    writeHead(stream);
    // The order of these writes is the file layout. readContent reads the same fields in the same
    // order, so the two must change together.
    for (const QString *text : {&OrderNo, &AltOrderNo, &Customer, &ObjectName, &Address, &Phone, &Remark})
        stream.writeString(*text);
    stream.writeDate(RegDate.days());
    stream.writeBoolean(RegDateSet);
    for (const QString *text : {&ProfSys, &InnerProfColor, &OuterProfColor, &FurnSys, &FurnColor, &Handle})
        stream.writeString(*text);
    // Every file written carries the four codes; LegacyText1 and LegacyText2 are never written.
    for (std::int32_t code : {Falz, Dorn, StulpType, OpenType})
        stream.writeInt32(code);
    stream.writeInt32(PriceGroupNo);
    stream.writeReal(NDSTax);
    stream.writeBoolean(GetTotalNDS);
    stream.writeBoolean(ShowIncludeNDS);
    writeRates(stream);
    stream.writeInt32(CurrencyID);
    stream.writeLines(Note);
    // The position count goes before the records, and readPositions reads it back through
    // readCount.
    stream.writeInt32(Count());
    for (const auto &position : m_positions)
        position->SaveToStream(stream);
}

qsizetype TzxfOrder::estimatedFileSize() const
{
    constexpr qsizetype Record = SpecStream::RecordSize;
    // The estimate counts 64 records for the header, one byte per note character and two records
    // per rate. For example, an order with no notes, rates or positions comes to 64 records. The
    // value only sizes the buffer once.
    qsizetype size = 64 * Record + Note.join(QString()).size() + qsizetype(Currencies.size()) * 2 * Record;
    for (const auto &position : m_positions) {
        size += 16 * Record + 128;
        for (const TzxfFlugel *sash : {position->Sash1.get(), position->Sash2.get()}) {
            size += 4 * Record + qsizetype(sash->Points.size()) * 2 * Record
                  + qsizetype(sash->Sides.size()) * 12 * Record
                  + qsizetype(sash->Materials.size()) * (7 * Record + 16);
            if (sash->Composition)
                size += 24 * Record + 128 + qsizetype(sash->Composition->Items.size()) * (8 * Record + 64);
        }
    }
    return size;
}

std::unique_ptr<OrderDocument> TzxfOrder::createEmpty() const
{
    return std::make_unique<TzxfOrder>();
}

FileLoadResult TzxfOrder::readContent(SpecStream &stream, VersionPolicy &policy)
{
    // Only the version is used from the head. The signature string is read to move past it.
    stream.readString(); // the signature is not checked: the extension tells the kind
    FileVersion = stream.readString();
    readStamps(stream);
    // The version check comes right after the head because it needs FileVersion. A declined
    // conversion or a newer file returns here, before any further field is read.
    const FileLoadResult result = checkVersion(policy);
    if (!result.ok())
        return result;
    // The member FileVersion hides the type of the same name, so the type is named through its
    // namespace.
    const zxf::FileVersion version = zxf::FileVersion::parse(FileVersion);

    for (QString *text : {&OrderNo, &AltOrderNo, &Customer, &ObjectName, &Address, &Phone, &Remark})
        *text = stream.readString();
    RegDate = DateTime(stream.readDate());
    RegDateSet = stream.readBoolean();
    for (QString *text : {&ProfSys, &InnerProfColor, &OuterProfColor, &FurnSys, &FurnColor, &Handle})
        *text = stream.readString();
    // Files older than the four-codes version hold two texts here instead. On such a read, the
    // four codes keep the values of the fresh object.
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
    readRates(stream);
    CurrencyID = stream.readInt32();
    Note = stream.readLines();
    readPositions(stream, version.positionKey());
    // Reading stops at the last position, so any bytes left over fail the read.
    requireEnd(stream);
    return result;
}

void TzxfOrder::readPositions(SpecStream &stream, int positionKey)
{
    // The count comes through readCount with the cap and the smallest position record size, before
    // reserve sizes the vector from it.
    const std::int32_t count = stream.readCount(MaxPositions, MinPositionRecordBytes);
    m_positions.reserve(std::size_t(count));
    for (std::int32_t i = 0; i < count; ++i) {
        TzxfConstruction *position = AddPosition();
        position->LoadFromStream(stream, positionKey);
        // Each position is checked right after it loads. Anything raised here fails the whole
        // read, and load then keeps the previous content.
        CheckContourLimits(*position);
    }
}

void TzxfOrder::takeContent(OrderDocument &source)
{
    *this = std::move(static_cast<TzxfOrder &>(source));
    // Positions created during the read point at the scratch object. They are re-pointed to this
    // order before the scratch is destroyed.
    for (const auto &position : m_positions)
        position->Order = this;
    m_cursor = 0;
}

} // namespace zxf
