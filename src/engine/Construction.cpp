/*
 * Holds one order position with its two owned sashes and keeps them in step. Shape and fitting
 * parameters are pushed into the sashes in main-then-passive order. Recalc rebuilds their material
 * lists and the position's Cost, and AddMaterials merges those lists across positions. Copies,
 * backups and restores all go through SaveToStream and LoadFromStream: the record is read into a
 * scratch position whose sashes are then swapped in, so a failed read leaves this position as it
 * was. SaveToStream and LoadFromStream must keep the same field order.
 */
#include "Construction.h"

#include "FittingContext.h"
#include "PositionVersion.h"
#include "core/Error.h"
#include "core/NumericRules.h"
#include "core/SpecStream.h"

#include <algorithm>

namespace zxf {

const QString TzxfConstruction::CurrentFileVersion = QStringLiteral("26.12.2019");

namespace {

std::int32_t toTenthsChecked(std::int32_t mm)
{
    return ToTenths(double(mm));
}

} // namespace

TzxfConstruction::TzxfConstruction(TzxfOrder *order)
    : Sash1(std::make_unique<TzxfFlugel>(this)), Sash2(std::make_unique<TzxfFlugel>(this)), Order(order)
{
}

TzxfConstruction::~TzxfConstruction() = default;

// Layout 1 makes Sash2 main and Sash1 passive, and layout 0 the reverse. A single sash (layout 2
// or more) has no passive sash, so callers must check for nullptr.
TzxfFlugel *TzxfConstruction::PassiveSash() const
{
    if (SashLayout == 1)
        return Sash1.get();
    if (SashLayout == 0)
        return Sash2.get();
    return nullptr;
}

void TzxfConstruction::SetShape(const ShapeRecord &figure, std::int32_t dornCode)
{
    const std::int32_t height = toTenthsChecked(figure.Height);
    const std::int32_t sizeX = toTenthsChecked(figure.SizeX);
    // The radii are scaled to tenths by multiplying by 10, not through ToTenths.
    const float radius1 = float(figure.Radius1 * 10);
    const float radius2 = float(figure.Radius2 * 10);
    // A single sash takes the figure's own contour kind and its full width; Sash2 is left
    // untouched.
    if (SashLayout >= 2) {
        Sash1->BuildContour(figure.Figure, toTenthsChecked(figure.Width), height, sizeX, radius1, radius2, 0);
        Sash1->DornCode = dornCode;
        return;
    }
    // Two sashes side by side: X and Y are the widths of the left and the right sash.
    const std::int32_t leftWidth = sizeX;
    const std::int32_t rightWidth = toTenthsChecked(figure.SizeY);
    std::int32_t total = 0;
    // The sum itself is unused: the check makes sure the right sash's far edge, leftWidth plus
    // rightWidth, fits in 32 bits before either contour is built.
    if (__builtin_add_overflow(leftWidth, rightWidth, &total))
        throw Error(QStringLiteral("Переполнение при вычислении координат контура створки!"));
    Sash1->BuildContour(0, leftWidth, height, sizeX, radius1, radius2, 0);
    // Sash2 starts where Sash1 ends. For SizeX 600 mm and SizeY 800 mm, Sash1 spans 6000 tenths,
    // and Sash2 is offset by 6000 with a width of 8000.
    Sash2->BuildContour(0, rightWidth, height, sizeX, radius1, radius2, leftWidth);
    // DornCode is set after BuildContour, and only on the sashes that were rebuilt.
    Sash1->DornCode = dornCode;
    Sash2->DornCode = dornCode;
}

void TzxfConstruction::SetFurniture(const FittingContext &context, const QString &furnSys, const QString &profSys,
                                    const QString &coverColor, std::int32_t falzCode, std::int32_t stulpCode,
                                    std::int32_t openTypeCode, float profWidth, float profThickness,
                                    const SashFittingChoice &first, const SashFittingChoice &second)
{
    FurnSys = furnSys;
    ProfSys = profSys;
    FurnColor = coverColor;
    FalzCode = falzCode;
    StulpCode = stulpCode;
    OpenTypeCode = openTypeCode;
    ProfWidth = profWidth;
    ProfThickness = profThickness;
    // The main sash first: the passive sash's elements may refer to its articles.
    switch (SashLayout) {
    // Layout 1 has Sash2 as the main sash, so it is fitted before Sash1.
    case 1:
        Sash2->SetFurniture(context, furnSys, profSys, coverColor, second);
        Sash1->SetFurniture(context, furnSys, profSys, coverColor, first);
        break;
    case 0:
        Sash1->SetFurniture(context, furnSys, profSys, coverColor, first);
        Sash2->SetFurniture(context, furnSys, profSys, coverColor, second);
        break;
    // With a single sash, Sash2 drops whatever composition it still had.
    default:
        Sash1->SetFurniture(context, furnSys, profSys, coverColor, first);
        Sash2->FreeComposition();
        break;
    }
    Recalc(context);
}

// Uses the same main-first order as SetFurniture, but stores none of the construction-wide
// parameters and skips Recalc. Materials and Cost stay as they were until Recalc or RecalcFittings
// is called.
void TzxfConstruction::SetComplects(const FittingContext &context, const QString &furnSys, const QString &profSys,
                                    const SashFittingChoice &first, const SashFittingChoice &second)
{
    switch (SashLayout) {
    case 1:
        Sash2->SetComplects(context, furnSys, profSys, second);
        Sash1->SetComplects(context, furnSys, profSys, first);
        break;
    case 0:
        Sash1->SetComplects(context, furnSys, profSys, first);
        Sash2->SetComplects(context, furnSys, profSys, second);
        break;
    default:
        Sash1->SetComplects(context, furnSys, profSys, first);
        Sash2->FreeComposition();
        break;
    }
}

// 1 selects Sash1; any other value, including 0, selects Sash2.
void TzxfConstruction::FreeComposition(int which)
{
    (which == 1 ? Sash1 : Sash2)->FreeComposition();
}

void TzxfConstruction::GetSize(std::int32_t &width, std::int32_t &height) const
{
    // The height is Sash1's alone; with two sashes only the widths add up.
    Sash1->RebateSize(width, height);
    if (HasTwoSashes()) {
        std::int32_t secondWidth = 0, secondHeight = 0;
        Sash2->RebateSize(secondWidth, secondHeight);
        width += secondWidth;
    }
}

void TzxfConstruction::Recalc(const FittingContext &context)
{
    // Both sashes are rebuilt and summed, whatever the layout.
    Sash1->BuildMaterialList(context);
    Sash2->BuildMaterialList(context);
    Cost = Sash1->MaterialCost() + Sash2->MaterialCost();
}

void TzxfConstruction::RecalcFittings(const FittingContext &context)
{
    // MainSash comes first, then PassiveSash, which is nullptr for a single sash and skipped.
    // Sashes without a composition are left out.
    for (TzxfFlugel *sash : {MainSash(), PassiveSash()})
        if (sash && sash->Composition)
            sash->Composition->Recalc(context);
    Recalc(context);
}

Money TzxfConstruction::UnitsCost() const
{
    return Cost * double(Count);
}

void TzxfConstruction::AddMaterials(std::vector<TzxfMatListItem> &list) const
{
    for (const TzxfFlugel *sash : {Sash1.get(), Sash2.get()}) {
        for (const TzxfMatListItem &line : sash->Materials) {
            // Quantities are scaled by Count before merging: a line of 2 in a position with Count
            // 3 adds 6.
            const float quantity = line.Quantity * float(Count);
            // Lines are matched by Code alone, including entries already in list from other
            // positions, with a linear search for each line.
            auto found = std::find_if(list.begin(), list.end(),
                                      [&](const TzxfMatListItem &item) { return item.Code == line.Code; });
            if (found != list.end()) {
                found->Quantity += quantity;
            } else {
                TzxfMatListItem copy = line;
                copy.Quantity = quantity;
                list.push_back(std::move(copy));
            }
        }
    }
}

// Iterating and Order are not taken over from source.
void TzxfConstruction::adoptContent(TzxfConstruction &source)
{
    Included = source.Included;
    PosNo = source.PosNo;
    Name = source.Name;
    Count = source.Count;
    ObjectType = source.ObjectType;
    FurnSys = source.FurnSys;
    ProfSys = source.ProfSys;
    FurnColor = source.FurnColor;
    FalzCode = source.FalzCode;
    StulpCode = source.StulpCode;
    OpenTypeCode = source.OpenTypeCode;
    ProfWidth = source.ProfWidth;
    ProfThickness = source.ProfThickness;
    Extra = source.Extra;
    Cost = source.Cost;
    SashLayout = source.SashLayout;
    // Swapping rather than moving hands the old sashes to source, which destroys them when it goes
    // out of scope.
    Sash1.swap(source.Sash1);
    Sash2.swap(source.Sash2);
    // Each sash points back at its owning construction. After the swap, both sets must be
    // re-pointed, or the sashes would refer to the wrong position.
    Sash1->Construction = this;
    Sash2->Construction = this;
    source.Sash1->Construction = &source;
    source.Sash2->Construction = &source;
}

void TzxfConstruction::readCopy(SpecStream &stream)
{
    // Read into a scratch position first, so that a damaged record changes nothing here.
    TzxfConstruction scratch(Order);
    // The in-memory copy is always read with the current version key, which matches what
    // SaveToStream writes.
    scratch.LoadFromStream(stream, PositionVersions::V26_12_2019);
    // Reached only when the whole record has loaded; an exception from LoadFromStream leaves this
    // position untouched.
    adoptContent(scratch);
}

void TzxfConstruction::AssignFrom(const TzxfConstruction &other)
{
    try {
        SpecStream stream;
        other.SaveToStream(stream);
        // Without the rewind, readCopy would start reading at the end of what was just written.
        stream.rewind();
        readCopy(stream);
    } catch (const Error &e) {
        throw Error(QStringLiteral("Ошибка копирования позиции!\r\n(%1)").arg(e.message()));
    } catch (const std::exception &e) {
        throw Error(QStringLiteral("Ошибка копирования позиции!\r\n(%1)").arg(QString::fromLocal8Bit(e.what())));
    }
}

void TzxfConstruction::Backup(SpecStream &stream) const
{
    try {
        // Writes from the stream's current position, while Restore rewinds to the start, so the
        // stream should hold only this backup.
        SaveToStream(stream);
    } catch (const Error &e) {
        throw Error(QStringLiteral("Ошибка создания резервной копии объекта!\r\n(%1)").arg(e.message()));
    } catch (const std::exception &e) {
        throw Error(QStringLiteral("Ошибка создания резервной копии объекта!\r\n(%1)")
                        .arg(QString::fromLocal8Bit(e.what())));
    }
}

void TzxfConstruction::Restore(SpecStream &stream)
{
    try {
        stream.rewind();
        readCopy(stream);
    } catch (const Error &e) {
        throw Error(QStringLiteral("Ошибка восстановления объекта из резервной копии!\r\n(%1)").arg(e.message()));
    } catch (const std::exception &e) {
        throw Error(QStringLiteral("Ошибка восстановления объекта из резервной копии!\r\n(%1)")
                        .arg(QString::fromLocal8Bit(e.what())));
    }
}

void TzxfConstruction::SaveToStream(SpecStream &stream) const
{
    stream.writeBoolean(Included);
    stream.writeString(PosNo);
    stream.writeString(Name);
    stream.writeInt32(Count);
    stream.writeByte(ObjectType);
    stream.writeString(FurnSys);
    stream.writeString(ProfSys);
    stream.writeString(FurnColor);
    stream.writeInt32(FalzCode);
    stream.writeInt32(StulpCode);
    stream.writeReal(ProfWidth);
    stream.writeReal(ProfThickness);
    // OpenTypeCode follows the profile sizes here, and LoadFromStream reads it in the same place.
    stream.writeInt32(OpenTypeCode);
    stream.writeMoney(Cost);
    stream.writeLines(Extra);
    stream.writeByte(SashLayout);
    Sash1->SaveToStream(stream);
    Sash2->SaveToStream(stream);
}

void TzxfConstruction::LoadFromStream(SpecStream &stream, int versionKey)
{
    using namespace PositionVersions;
    Included = stream.readBoolean();
    PosNo = stream.readString();
    Name = stream.readString();
    Count = stream.readInt32();
    ObjectType = stream.readByte();
    FurnSys = stream.readString();
    ProfSys = stream.readString();
    FurnColor = stream.readString();
    // The oldest records carry two extra strings here; they are read and discarded to reach
    // FalzCode.
    if (versionKey < V10_12_2009) {
        stream.readString();
        stream.readString();
    }
    FalzCode = stream.readInt32();
    // Records below this version key carry one backset for the whole position after FalzCode;
    // newer records have no such field here.
    const bool positionBackset = versionKey < V23_07_2019;
    const std::int32_t backset = positionBackset ? stream.readInt32() : 0;
    StulpCode = stream.readInt32();
    ProfWidth = stream.readSingle();
    ProfThickness = stream.readSingle();
    OpenTypeCode = stream.readInt32();
    Cost = stream.readMoney();
    Extra = stream.readLines();
    SashLayout = stream.readByte();
    Sash1->LoadFromStream(stream, versionKey);
    Sash2->LoadFromStream(stream, versionKey);
    // Applied after the sashes have loaded, so the position-wide backset overwrites whatever
    // DornCode the sash records gave.
    if (positionBackset) {
        Sash1->DornCode = backset;
        Sash2->DornCode = backset;
    }
}

} // namespace zxf
