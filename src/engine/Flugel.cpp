/*
 * Models one sash: it builds or loads a closed contour, measures it, and keeps its fitting
 * composition and priced material lines. Points and Sides are owned vectors, and side i always
 * runs from point i to the next, with the last side closing to point 0. SetFurniture or
 * SetComplects fills the composition, and then SyncPartner clears the passive sash's composition
 * when its furniture system no longer matches. BuildMaterialList must run after the composition
 * changes for MaterialCost to reflect it. SaveToStream and LoadFromStream must keep the same field
 * order.
 */
#include "Flugel.h"

#include "Construction.h"
#include "FittingContext.h"
#include "PositionVersion.h"
#include "SashFormulaResolver.h"
#include "catalog/CatalogLookups.h"
#include "core/Error.h"
#include "core/Expression.h"
#include "core/NumericRules.h"
#include "core/SpecStream.h"

#include <array>
#include <cmath>

namespace zxf {

namespace {

// Upper bounds handed to readCount, together with the smallest byte size of one record of each
// kind.
constexpr std::int32_t MaxContourItems = 100'000;
constexpr std::int32_t MaxMaterialLines = 1'000'000;
constexpr qsizetype PointRecordBytes = 2 * SpecStream::RecordSize;
// Twelve records, one per side field written by SaveToStream.
constexpr qsizetype SideRecordBytes = 12 * SpecStream::RecordSize;
constexpr qsizetype MaterialRecordBytes = SpecStream::LengthSize + 6 * SpecStream::RecordSize;

// Price times quantity. A whole number of pieces multiplies exactly, which is what the
// rounding of money gives for it too, without its cost; anything else goes through it.
Money lineCost(Money price, float quantity)
{
    const double pieces = quantity;
    std::int64_t cost = 0;
    // The magnitude check keeps the cast to int64 exact. For example, raw price 12345 times
    // quantity 3 gives raw 37035 directly, while quantity 2.5 takes the Money * double path.
    if (pieces == std::trunc(pieces) && std::fabs(pieces) < 0x1p53
        && !__builtin_mul_overflow(price.raw(), std::int64_t(pieces), &cost))
        return Money::fromRaw(cost);
    return price * pieces;
}

std::int32_t checkedAdd(std::int32_t a, std::int32_t b)
{
    std::int32_t sum = 0;
    if (__builtin_add_overflow(a, b, &sum))
        throw Error(QStringLiteral("Переполнение при вычислении координат контура створки!"));
    return sum;
}

std::int32_t checkedSub(std::int32_t a, std::int32_t b)
{
    std::int32_t difference = 0;
    if (__builtin_sub_overflow(a, b, &difference))
        throw Error(QStringLiteral("Переполнение при вычислении координат контура створки!"));
    return difference;
}

IntPoint toIntPoint(const TzxfPoint &p)
{
    return IntPoint{p.X, p.Y};
}

// Whole tenths from the lowest to the highest extreme. Extremes at opposite ends of the 32-bit
// range lie further apart than an int holds; the extent in millimetres always fits, and an
// extreme beyond the range is refused by CeilTol and FloorTol.
double extent(double low, double high)
{
    // Example: low -2147483648 and high 2147483647 differ by 4294967295, which only the 64-bit
    // subtraction holds.
    return double(std::int64_t(CeilTol(high)) - std::int64_t(FloorTol(low)));
}

} // namespace

TzxfFlugel::TzxfFlugel(TzxfConstruction *construction) : Construction(construction)
{
}

TzxfFlugel::~TzxfFlugel() = default;

// The outline is built in local vectors and moved in only at the end, so an overflow thrown by
// checkedAdd or checkedSub leaves Points and Sides untouched.
void TzxfFlugel::BuildContour(int figure, std::int32_t width, std::int32_t height, std::int32_t sizeX,
                              float radius1, float radius2, std::int32_t xOffset)
{
    const std::int32_t a = xOffset;
    const std::int32_t right = checkedAdd(a, width);
    std::vector<IntPoint> outline;
    int arcSide = -1; // from 0
    switch (figure) {
    // Figures 3 and 4 lower the top of the left or the right vertical edge by sizeX.
    case 3: outline = {{a, height}, {a, checkedSub(height, sizeX)}, {right, 0}, {right, height}}; break;
    case 4: outline = {{a, height}, {a, 0}, {right, checkedSub(height, sizeX)}, {right, height}}; break;
    // Figures 5 and 6 are triangles with three points and three sides.
    case 5: outline = {{a, height}, {right, 0}, {right, height}}; break;
    case 6: outline = {{a, height}, {a, 0}, {right, height}}; break;
    case 7:
        outline = {{a, height}, {a, sizeX}, {right, sizeX}, {right, height}};
        arcSide = 1;
        break;
    // Example with width 1000, height 2000 and xOffset 0: the points are (0,2000), (0,0), (1000,0)
    // and (1000,2000). Side 1 runs from (0,0) to (1000,0) and carries the radii.
    default:
        outline = {{a, height}, {a, 0}, {right, 0}, {right, height}};
        arcSide = 1;
        break;
    }

    std::vector<std::unique_ptr<TzxfPoint>> points;
    std::vector<std::unique_ptr<TzxfLine>> sides;
    for (const IntPoint &p : outline)
        points.push_back(std::make_unique<TzxfPoint>(p.x, p.y, this));
    // One side per point, so the contour always closes. Only the side at arcSide gets radius1 and
    // radius2, and the triangles get none.
    for (std::size_t i = 0; i < points.size(); ++i) {
        auto side = std::make_unique<TzxfLine>(this);
        if (int(i) == arcSide) {
            side->Radius1 = radius1;
            side->Radius2 = radius2;
        }
        sides.push_back(std::move(side));
    }
    Points = std::move(points);
    Sides = std::move(sides);
    LinkSides();
}

void TzxfFlugel::LinkSides()
{
    const std::size_t count = Points.size();
    for (std::size_t i = 0; i < Sides.size(); ++i) {
        TzxfLine &side = *Sides[i];
        side.Sash = this;
        // Sides beyond the point count get null points rather than indexing past Points.
        side.StartPoint = i < count ? Points[i].get() : nullptr;
        side.EndPoint = i + 1 == Sides.size() ? (count ? Points[0].get() : nullptr)
                                              : (i + 1 < count ? Points[i + 1].get() : nullptr);
        // UpdateCentre runs only after both endpoints are set, because the centre depends on them.
        side.UpdateCentre();
    }
}

std::optional<QRectF> TzxfFlugel::RebateExtremes() const
{
    if (Points.empty())
        return std::nullopt;
    // Seeding from the first point lets an outline with a single point give a zero-size rectangle.
    double minX = Points.front()->X, maxX = minX;
    double minY = Points.front()->Y, maxY = minY;
    const auto take = [&](double x, double y) {
        if (LessBy(x, minX))
            minX = x;
        if (LessBy(maxX, x))
            maxX = x;
        if (LessBy(y, minY))
            minY = y;
        if (LessBy(maxY, y))
            maxY = y;
    };
    for (const auto &p : Points)
        take(p->X, p->Y);
    for (const auto &side : Sides) {
        // Straight sides (Radius1 0) and sides missing a point add nothing beyond their vertices,
        // which are already taken.
        if (side->Radius1 == 0 || !side->StartPoint || !side->EndPoint)
            continue;
        const RealPoint c = side->Centre;
        const float r = side->Radius1;
        // The four axis-aligned points of the full circle are the only places an arc can pass a
        // vertex's extreme. Each counts only if OnArc places it between the side's endpoints.
        const std::array<RealPoint, 4> extremes = {RealPoint(c.x + r, c.y), RealPoint(c.x - r, c.y),
                                                   RealPoint(c.x, c.y + r), RealPoint(c.x, c.y - r)};
        for (const RealPoint &candidate : extremes)
            if (OnArc(toIntPoint(*side->StartPoint), toIntPoint(*side->EndPoint), c, candidate, r))
                take(candidate.x, candidate.y);
    }
    return QRectF(QPointF(minX, minY), QPointF(maxX, maxY));
}

void TzxfFlugel::RebateSize(std::int32_t &width, std::int32_t &height) const
{
    width = 0;
    height = 0;
    const std::optional<QRectF> extremes = RebateExtremes();
    if (!extremes)
        return;
    width = FromTenths(extent(extremes->left(), extremes->right()));
    height = FromTenths(extent(extremes->top(), extremes->bottom()));
}

float TzxfFlugel::SideLength(int i) const
{
    // Negative or out-of-range indices give -1, the same as a side with a missing endpoint.
    if (i < 0 || i >= SideCount())
        return -1;
    const TzxfLine &side = *Sides[i];
    if (!side.StartPoint || !side.EndPoint)
        return -1;
    return TenthsToMm(side.ChordLength());
}

float TzxfFlugel::VertexAngle(int i) const
{
    if (i < 0 || i >= SideCount())
        return -1;
    const TzxfLine &side = *Sides[i];
    // Side 0's previous side is the last one, because the contour is closed.
    const TzxfLine &previous = *Sides[i == 0 ? SideCount() - 1 : i - 1];
    if (!side.StartPoint || !side.EndPoint || !previous.StartPoint)
        return -1;
    return float(ArcAwareAngle(toIntPoint(*previous.StartPoint), toIntPoint(*side.StartPoint),
                               toIntPoint(*side.EndPoint), side.Radius1, previous.Radius1, side.Centre,
                               previous.Centre));
}

int TzxfFlugel::HandleSideIndex() const
{
    for (int i = 0; i < SideCount(); ++i)
        if (Sides[i]->Handled)
            return i;
    return -1;
}

std::int32_t TzxfFlugel::HandlePosition() const
{
    const int i = HandleSideIndex();
    // 0 when no side carries the handle.
    return i < 0 ? 0 : Sides[i]->HandlePos;
}

int TzxfFlugel::BandedSideIndex() const
{
    for (int i = 0; i < SideCount(); ++i)
        if (Sides[i]->Banded)
            return i;
    return -1;
}

TzxfFlugel *TzxfFlugel::Partner() const
{
    if (!Construction)
        return nullptr;
    // Any sash that is not Sash1, including one held by neither slot, gets Sash1. The result is
    // null when the other slot is empty.
    return Construction->Sash1.get() == this ? Construction->Sash2.get() : Construction->Sash1.get();
}

TzxfFlugel *TzxfFlugel::ActivePartner() const
{
    return Construction && Construction->HasTwoSashes() ? Partner() : nullptr;
}

double TzxfFlugel::EvalFormula(const QString &text) const
{
    // The resolver reads this sash while the expression is evaluated, so the sash must outlive the
    // call.
    SashFormulaResolver resolver(*this);
    return Expression::evalNumber(text, resolver);
}

void TzxfFlugel::SetFurniture(const FittingContext &context, const QString &furnSys, const QString &profSys,
                              const QString &coverColor, const SashFittingChoice &choice)
{
    if (choice.IsEmpty()) {
        ClearFurniture();
        return;
    }
    // Remembers whether the composition is new, so a failed assignment removes only a composition
    // it created. A composition that existed before is kept.
    const bool created = !Composition;
    if (created)
        Composition = std::make_unique<TzxfFurnComp>(this);
    try {
        DornCode = choice.DornCode;
        Composition->Assign(context, furnSys, profSys, coverColor, choice);
        // SyncPartner runs after the assignment, because it compares this sash's new furniture
        // system with the passive sash's.
        SyncPartner();
    } catch (...) {
        if (created)
            ClearFurniture();
        throw;
    }
}

void TzxfFlugel::SetComplects(const FittingContext &context, const QString &furnSys, const QString &profSys,
                              const SashFittingChoice &choice)
{
    // A choice that names no complect clears the whole composition, the same as an empty choice in
    // SetFurniture.
    if (choice.HasNoComplects()) {
        ClearFurniture();
        return;
    }
    const bool created = !Composition;
    if (created)
        Composition = std::make_unique<TzxfFurnComp>(this);
    try {
        DornCode = choice.DornCode;
        Composition->AssignComplects(context, furnSys, profSys, choice);
        SyncPartner();
    } catch (...) {
        if (created)
            ClearFurniture();
        throw;
    }
}

void TzxfFlugel::ClearFurniture()
{
    Composition.reset();
    // The side roles come from the composition, so they are dropped with it.
    for (auto &side : Sides)
        side->ClearRoles();
    SyncPartner();
}

void TzxfFlugel::SyncPartner()
{
    // Only two-sash constructions have a passive sash to keep in step.
    if (!Construction || !Construction->HasTwoSashes())
        return;
    TzxfFlugel *passive = Construction->PassiveSash();
    if (!passive || !passive->Composition)
        return;
    // When this is the passive sash itself, the test finds equal systems or no composition, so
    // ClearFurniture's own SyncPartner call returns at once instead of recursing.
    if (!Composition || passive->Composition->FurnSys != Composition->FurnSys)
        passive->ClearFurniture();
}

void TzxfFlugel::FreeComposition()
{
    // Unlike ClearFurniture, this keeps the side roles and does not touch the partner.
    Composition.reset();
}

void TzxfFlugel::BuildMaterialList(const FittingContext &context)
{
    // Lines are built locally, so a price lookup that raises leaves the previous Materials in
    // place.
    std::vector<TzxfMatListItem> lines;
    if (Composition) {
        lines.reserve(Composition->Items.size());
        for (const TzxfFurnItem &item : Composition->Items)
            lines.push_back(MaterialLineOf(context, item));
    }
    Materials = std::move(lines);
}

TzxfMatListItem TzxfFlugel::MaterialLineOf(const FittingContext &context, const TzxfFurnItem &item)
{
    TzxfMatListItem line;
    line.Code = item.Article;
    // running metres for articles cut to length
    line.Quantity = item.Length == 0 ? float(item.Quantity) : float(double(item.Length) * item.Quantity / 1000.0);
    const Money price = GetArticlePrice(context.catalog(), context.prices(), item.Article);
    // Sum and Price both take the unit price, and Cost alone holds price times quantity.
    line.Sum = price;
    line.Price = price;
    line.Cost = lineCost(price, line.Quantity);
    return line;
}

Money TzxfFlugel::MaterialCost() const
{
    Money total;
    for (const TzxfMatListItem &line : Materials)
        total += line.Cost;
    return total;
}

void TzxfFlugel::SaveToStream(SpecStream &stream) const
{
    // The write order here is the read order of LoadFromStream. DornCode is always written, so the
    // record has the newest layout.
    stream.writeInt32(PointCount());
    for (const auto &p : Points) {
        stream.writeInt32(p->X);
        stream.writeInt32(p->Y);
    }
    stream.writeInt32(SideCount());
    for (const auto &side : Sides) {
        stream.writeReal(side->Radius1);
        stream.writeReal(side->Radius2);
        stream.writeReal(side->Centre.x);
        stream.writeReal(side->Centre.y);
        stream.writeBoolean(side->IsAxis);
        stream.writeInt32(side->ApexSide);
        stream.writeBoolean(side->Handled);
        stream.writeBoolean(side->Banded);
        stream.writeBoolean(side->Drived);
        stream.writeInt32(side->HandlePos);
        stream.writeInt32(side->HandlePoint.x);
        stream.writeInt32(side->HandlePoint.y);
    }
    stream.writeInt32(DornCode);
    stream.writeBoolean(Composition != nullptr);
    if (Composition)
        Composition->SaveToStream(stream);
    // Material lines are stored as computed, so a loaded sash has them without repricing.
    stream.writeInt32(int(Materials.size()));
    for (const TzxfMatListItem &line : Materials)
        line.SaveToStream(stream);
}

void TzxfFlugel::LoadFromStream(SpecStream &stream, int versionKey)
{
    // Clearing first means a load that throws part-way leaves only what was read so far.
    Points.clear();
    Sides.clear();
    Materials.clear();

    const std::int32_t pointCount = stream.readCount(MaxContourItems, PointRecordBytes);
    Points.reserve(std::size_t(pointCount));
    for (std::int32_t i = 0; i < pointCount; ++i) {
        const std::int32_t x = stream.readInt32();
        const std::int32_t y = stream.readInt32();
        Points.push_back(std::make_unique<TzxfPoint>(x, y, this));
    }
    const std::int32_t sideCount = stream.readCount(MaxContourItems, SideRecordBytes);
    // At most one side per point, so the links below never index past Points. With fewer sides
    // than points, the last side still closes to point 0.
    if (sideCount > pointCount)
        throw Error(QStringLiteral("Число сторон створки (%1) больше числа ее вершин (%2)!")
                        .arg(sideCount)
                        .arg(pointCount));
    Sides.reserve(std::size_t(sideCount));
    for (std::int32_t i = 0; i < sideCount; ++i) {
        auto side = std::make_unique<TzxfLine>(this);
        side->Radius1 = stream.readSingle();
        side->Radius2 = stream.readSingle();
        side->Centre.x = stream.readSingle();
        side->Centre.y = stream.readSingle();
        side->IsAxis = stream.readBoolean();
        side->ApexSide = stream.readInt32();
        side->Handled = stream.readBoolean();
        side->Banded = stream.readBoolean();
        side->Drived = stream.readBoolean();
        side->HandlePos = stream.readInt32();
        side->HandlePoint.x = stream.readInt32();
        side->HandlePoint.y = stream.readInt32();
        Sides.push_back(std::move(side));
    }
    // The file carries no point references: side i runs from point i to point i + 1, the
    // last side back to point 0. The stored centres stay as they were written.
    for (std::int32_t i = 0; i < sideCount; ++i) {
        Sides[i]->StartPoint = Points[i].get();
        Sides[i]->EndPoint = i == sideCount - 1 ? Points[0].get() : Points[i + 1].get();
    }

    // Records older than V23_07_2019 have no dorn code and get 0.
    DornCode = versionKey >= PositionVersions::V23_07_2019 ? stream.readInt32() : 0;
    // A record without a composition leaves the sash without one, so that a restored or
    // copied position equals its source.
    if (stream.readBoolean()) {
        auto composition = std::make_unique<TzxfFurnComp>(this);
        composition->LoadFromStream(stream, versionKey);
        Composition = std::move(composition);
    } else {
        Composition.reset();
    }
    const std::int32_t lineCount = stream.readCount(MaxMaterialLines, MaterialRecordBytes);
    Materials.reserve(std::size_t(lineCount));
    // emplace_back adds a default line in place, which LoadFromStream then fills.
    for (std::int32_t i = 0; i < lineCount; ++i)
        Materials.emplace_back().LoadFromStream(stream);
}

} // namespace zxf
