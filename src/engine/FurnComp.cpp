/*
 * Holds the fitting composition of one sash: the chosen furniture system, complects, properties,
 * extra complects and the list of fitting lines (Items). Assign copies a choice and runs Recalc,
 * which applies side roles through TzxfFittingEngine and then rebuilds Items through Calculate.
 * AddItem merges a new line into an equal existing line unless it must stay separate. Between
 * BeginLineIndex and EndLineIndex, that lookup goes through a hash index instead of a linear scan.
 * SaveToStream always writes the newest layout, and LoadFromStream reads older layouts according
 * to the version key.
 */
#include "FurnComp.h"

#include "FittingContext.h"
#include "FittingEngine.h"
#include "catalog/CatalogLookups.h"
#include "core/Error.h"
#include "core/SpecStream.h"
#include "PositionVersion.h"

#include <cstring>
#include <limits>

namespace zxf {

namespace {

// Bound given to readCount for the number of fitting lines.
constexpr std::int32_t MaxStreamLines = 1'000'000;
// The smallest fitting line record: article length, length and quantity.
constexpr qsizetype MinItemRecordBytes = SpecStream::LengthSize + 2 * SpecStream::RecordSize;

std::int32_t checkedSum(std::int32_t a, std::int32_t b)
{
    std::int32_t sum = 0;
    if (__builtin_add_overflow(a, b, &sum))
        throw Error(QStringLiteral("Переполнение количества артикула в спецификации!"));
    return sum;
}

} // namespace

TzxfFurnComp::TzxfFurnComp(TzxfFlugel *sash) : Sash(sash)
{
}

bool TzxfFurnComp::HasNoComplects() const
{
    // Properties, CoverColor and the computed Items are not considered.
    return Complect.isEmpty() && Hinges.isEmpty() && Handle.isEmpty() && Lock.isEmpty()
        && Cylinder.isEmpty() && Closer.isEmpty() && Latches.isEmpty() && ExtraComplects.isEmpty();
}

// Properties, ExtraComplects and CoverColor are not touched here, so AssignComplects leaves them
// as they were.
void TzxfFurnComp::TakeComplects(const QString &furnSys, const QString &profSys, const SashFittingChoice &choice)
{
    FurnSys = furnSys;
    ProfSys = profSys;
    Complect = choice.Complect;
    Hinges = choice.Hinges;
    Handle = choice.Handle;
    Lock = choice.Lock;
    Cylinder = choice.Cylinder;
    Closer = choice.Closer;
    Latches = choice.Latches;
    UseUserHandleHeight = choice.UseUserHandleHeight;
    UserHandleHeight = choice.UserHandleHeight;
}

void TzxfFurnComp::Assign(const FittingContext &context, const QString &furnSys, const QString &profSys,
                          const QString &coverColor, const SashFittingChoice &choice)
{
    TakeComplects(furnSys, profSys, choice);
    CoverColor = coverColor;
    Properties = choice.Properties;
    ExtraComplects = choice.ExtraComplects;
    // Recalc runs after every field is copied, because the engine reads them from this
    // composition.
    Recalc(context);
}

void TzxfFurnComp::AssignComplects(const FittingContext &context, const QString &furnSys,
                                   const QString &profSys, const SashFittingChoice &choice)
{
    TakeComplects(furnSys, profSys, choice);
    // Only the side roles are updated, and Items stay as they were.
    TzxfFittingEngine(context).ApplySideRoles(*this);
}

void TzxfFurnComp::Recalc(const FittingContext &context)
{
    TzxfFittingEngine(context).ApplySideRoles(*this);
    Calculate(context);
}

void TzxfFurnComp::Calculate(const FittingContext &context)
{
    // Items are cleared before and again on failure, so a calculation that throws never leaves a
    // partial list.
    ClearItems();
    try {
        TzxfFittingEngine(context).CalculateComposition(this);
    } catch (...) {
        ClearItems();
        throw;
    }
}

bool TzxfFurnComp::AddItem(const CatalogSnapshot &catalog, const QString &article,
                           const QString &complectID, const QString &trace, bool separate, float length,
                           const QString &note, std::int32_t quantity, std::int32_t sideNo)
{
    // The catalog is asked only when no existing line absorbed the quantity, because the lambda is
    // evaluated lazily inside addLine.
    return addLine([&] { return IsVirtualArticle(catalog, article); }, article, complectID, trace, separate, length,
                   note, quantity, sideNo);
}

bool TzxfFurnComp::AddItem(const ArticleRow *articleRow, const QString &article, const QString &complectID,
                           const QString &trace, bool separate, float length, const QString &note,
                           std::int32_t quantity, std::int32_t sideNo)
{
    // A null row counts as not virtual.
    return addLine([articleRow] { return articleRow && articleRow->Virtual == 1; }, article, complectID, trace,
                   separate, length, note, quantity, sideNo);
}

template <typename IsVirtual>
bool TzxfFurnComp::addLine(IsVirtual isVirtual, const QString &article, const QString &complectID,
                           const QString &trace, bool separate, float length, const QString &note,
                           std::int32_t quantity, std::int32_t sideNo)
{
    // Returns true only when a new line is appended. An empty article or zero quantity adds
    // nothing.
    if (article.isEmpty() || quantity == 0)
        return false;
    // Separate lines are never merged and are the only ones that keep their trace. They still
    // enter the index, so a later non-separate line with equal fields can add to them.
    if (!separate) {
        // A line already holding the article shows it is not virtual.
        const int found = m_indexing ? findIndexed(article, complectID, length, sideNo, note)
                                     : FindItem(article, complectID, length, sideNo, note);
        if (found >= 0) {
            // checkedSum raises instead of wrapping when merged quantities pass the int32 range.
            Items[found].Quantity = checkedSum(Items[found].Quantity, quantity);
            return false;
        }
    }
    if (isVirtual())
        return false;
    TzxfFurnItem item;
    item.Article = article;
    item.ComplectID = complectID;
    if (separate)
        item.Trace = trace;
    item.Length = length;
    item.Note = note;
    item.Quantity = quantity;
    item.SideNo = sideNo;
    item.Owner = this;
    if (m_indexing)
        m_lineIndex.emplace(lineKey(article, length, sideNo), Count());
    Items.push_back(std::move(item));
    return true;
}

void TzxfFurnComp::BeginLineIndex()
{
    // Rebuilt from the current Items, so lines present before indexing starts can also be found.
    m_lineIndex.clear();
    for (int i = 0; i < Count(); ++i) {
        const TzxfFurnItem &item = Items[i];
        m_lineIndex.emplace(lineKey(item.Article, item.Length, item.SideNo), i);
    }
    m_indexing = true;
}

void TzxfFurnComp::EndLineIndex()
{
    m_indexing = false;
    m_lineIndex.clear();
}

std::size_t TzxfFurnComp::lineKey(const QString &article, float length, std::int32_t sideNo)
{
    // FNV-1a over the article's code units and the numbers' bits. Complect and note are left
    // to the comparison: lines of one article rarely differ only in them.
    std::uint64_t hash = 14695981039346656037ull;
    const auto mix = [&hash](std::uint64_t value) {
        hash ^= value;
        hash *= 1099511628211ull;
    };
    for (const QChar c : article)
        mix(c.unicode());
    std::uint32_t lengthBits = 0;
    std::memcpy(&lengthBits, &length, sizeof lengthBits);
    // -0 == 0 holds, so both lengths hash as 0 and match the == comparison used by the finders.
    mix(length == 0 ? 0 : lengthBits); // 0 and -0 are equal lengths
    mix(std::uint32_t(sideNo));
    return std::size_t(hash);
}

int TzxfFurnComp::findIndexed(const QString &article, const QString &complectID, float length,
                              std::int32_t sideNo, const QString &note) const
{
    int first = -1;
    const auto [begin, end] = m_lineIndex.equal_range(lineKey(article, length, sideNo));
    for (auto it = begin; it != end; ++it) {
        const TzxfFurnItem &item = Items[it->second];
        // The smallest matching index is kept whatever order the bucket yields, so the result
        // equals FindItem's first match. Hash collisions are filtered out by the field comparison.
        if ((first < 0 || it->second < first) && item.Article == article && item.ComplectID == complectID
            && item.Length == length && item.SideNo == sideNo && item.Note == note)
            first = it->second;
    }
    return first;
}

int TzxfFurnComp::FindItem(const QString &article, const QString &complectID, float length,
                           std::int32_t sideNo, const QString &note) const
{
    for (int i = 0; i < Count(); ++i) {
        const TzxfFurnItem &item = Items[i];
        if (item.Article == article && item.ComplectID == complectID && item.Length == length
            && item.SideNo == sideNo && item.Note == note)
            return i;
    }
    return -1;
}

int TzxfFurnComp::IndexOfArticle(const QString &article) const
{
    // Matches on the article alone, so the first line of that article is returned whatever its
    // length, side or complect.
    for (int i = 0; i < Count(); ++i)
        if (Items[i].Article == article)
            return i;
    return -1;
}

void TzxfFurnComp::Reset()
{
    FurnSys.clear();
    ProfSys.clear();
    CoverColor.clear();
    Complect.clear();
    Hinges.clear();
    Handle.clear();
    Lock.clear();
    Cylinder.clear();
    Closer.clear();
    Latches.clear();
    // Four image slots reset to -1 and three screen colours to 0.
    Images = {-1, -1, -1, -1};
    ScreenColors = {0, 0, 0};
    UseUserHandleHeight = false;
    UserHandleHeight = 0;
    Properties.clear();
    ExtraComplects.clear();
    Items.clear();
}

void TzxfFurnComp::SaveToStream(SpecStream &stream) const
{
    stream.writeString(FurnSys);
    stream.writeString(ProfSys);
    stream.writeString(CoverColor);
    stream.writeString(Complect);
    stream.writeString(Hinges);
    stream.writeString(Handle);
    // UserHandleHeight is written before its flag, the same order LoadFromStream reads.
    stream.writeInt32(UserHandleHeight);
    stream.writeBoolean(UseUserHandleHeight);
    stream.writeString(Lock);
    stream.writeString(Cylinder);
    stream.writeString(Closer);
    stream.writeString(Latches);
    for (std::int32_t image : Images)
        stream.writeInt32(image);
    stream.writeInt32(ImagesReserved);
    for (std::int32_t colour : ScreenColors)
        stream.writeInt32(colour);
    stream.writeInt32(ScreenColorsReserved);
    stream.writeLines(Properties);
    stream.writeLines(ExtraComplects);
    // Every item field is written whatever its version, and LoadFromStream skips the newer ones
    // for older version keys.
    stream.writeInt32(Count());
    for (const TzxfFurnItem &item : Items) {
        stream.writeString(item.Article);
        stream.writeReal(item.Length);
        stream.writeInt32(item.Quantity);
        stream.writeString(item.Trace);
        stream.writeString(item.Note);
        stream.writeInt32(item.SideNo);
        stream.writeInt32(item.Reserved1);
        stream.writeInt32(item.Reserved2);
        stream.writeInt32(item.Reserved3);
        stream.writeString(item.ComplectID);
    }
}

void TzxfFurnComp::LoadFromStream(SpecStream &stream, int versionKey)
{
    using namespace PositionVersions;
    FurnSys = stream.readString();
    ProfSys = stream.readString();
    CoverColor = stream.readString();
    Complect = stream.readString();
    Hinges = stream.readString();
    Handle = stream.readString();
    UserHandleHeight = stream.readInt32();
    UseUserHandleHeight = stream.readBoolean();
    Lock = stream.readString();
    Cylinder = stream.readString();
    Closer = stream.readString();
    Latches = stream.readString();
    for (std::int32_t &image : Images)
        image = stream.readInt32();
    ImagesReserved = stream.readInt32();
    for (std::int32_t &colour : ScreenColors)
        colour = stream.readInt32();
    ScreenColorsReserved = stream.readInt32();
    Properties = stream.readLines();
    ExtraComplects = stream.readLines();
    // readCount receives the bound and the smallest item record size.
    const std::int32_t count = stream.readCount(MaxStreamLines, MinItemRecordBytes);
    Items.clear();
    Items.reserve(std::size_t(count));
    for (std::int32_t i = 0; i < count; ++i) {
        TzxfFurnItem &item = Items.emplace_back();
        // Owner is set on each loaded line, because the stream does not carry it.
        item.Owner = this;
        item.Article = stream.readString();
        item.Length = stream.readSingle();
        item.Quantity = stream.readInt32();
        // For older version keys, Trace, Note, SideNo, the reserved fields and ComplectID keep the
        // values emplace_back gave them.
        if (versionKey >= V06_10_2015)
            item.Trace = stream.readString();
        if (versionKey >= V03_03_2019)
            item.Note = stream.readString();
        if (versionKey >= V26_12_2019) {
            item.SideNo = stream.readInt32();
            item.Reserved1 = stream.readInt32();
            item.Reserved2 = stream.readInt32();
            item.Reserved3 = stream.readInt32();
            item.ComplectID = stream.readString();
        }
    }
}

bool TzxfFurnComp::SameContent(const TzxfFurnComp &other) const
{
    // Compares every field SaveToStream writes, the items included, and does not compare Sash.
    return FurnSys == other.FurnSys && ProfSys == other.ProfSys && CoverColor == other.CoverColor
        && Complect == other.Complect && Hinges == other.Hinges && Handle == other.Handle
        && Lock == other.Lock && Cylinder == other.Cylinder && Closer == other.Closer
        && Latches == other.Latches && Images == other.Images && ImagesReserved == other.ImagesReserved
        && ScreenColors == other.ScreenColors && ScreenColorsReserved == other.ScreenColorsReserved
        && UserHandleHeight == other.UserHandleHeight && UseUserHandleHeight == other.UseUserHandleHeight
        && Properties == other.Properties && ExtraComplects == other.ExtraComplects && Items == other.Items;
}

} // namespace zxf
