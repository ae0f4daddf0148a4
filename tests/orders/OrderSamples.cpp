/*
 * Builds fully populated sample orders, positions and selections whose values are derived from a
 * seed, and compares two such documents field by field. fillSash gives each sash a closed
 * four-corner contour whose sides link consecutive points, an optional fitting composition and two
 * material lines. Each difference function returns the name of the first field that differs, or an
 * empty string when all agree; nested parts prepend their path, as in
 * "Positions[1].Sash2.Materials". The ZXF_SAME macro does the single-field check and relies on the
 * parameters being named a and b.
 */
#include "OrderSamples.h"

#include "engine/Construction.h"

namespace zxf::test {

namespace {

void fillSash(TzxfFlugel &sash, int seed, bool withComposition)
{
    // The seed shifts every x coordinate by 100 per step, so sashes built from different seeds
    // never share a contour.
    const int x0 = seed * 100;
    const std::int32_t corners[4][2] = {{x0, 21000}, {x0, 0}, {x0 + 9000, 0}, {x0 + 9000, 21000}};
    for (const auto &c : corners)
        sash.Points.push_back(std::make_unique<TzxfPoint>(c[0], c[1], &sash));
    for (int i = 0; i < 4; ++i) {
        auto side = std::make_unique<TzxfLine>(&sash);
        // Each flag and radius is set on just one side (arcs on side 1, handle on side 2, band on
        // side 0, axis on side 3), so sides swapped or read back in another order fail the
        // comparison.
        side->Radius1 = i == 1 ? 4500.5f : 0;
        side->Radius2 = i == 1 ? 4600.25f : 0;
        side->Centre = {float(x0 + 4500), i == 1 ? 3000.5f : 0};
        side->IsAxis = i == 3;
        side->ApexSide = i == 3 ? 1 : -1;
        side->Handled = i == 2;
        side->Banded = i == 0;
        side->Drived = i == 1;
        side->HandlePos = i == 2 ? 1050 + seed : 0;
        side->HandlePoint = {i * 7 + seed, -i * 3};
        side->StartPoint = sash.Points[i].get();
        // Side i runs from point i to point i + 1, and side 3 wraps to point 0, closing the
        // contour; sashDifference checks this linkage.
        side->EndPoint = sash.Points[(i + 1) % 4].get();
        sash.Sides.push_back(std::move(side));
    }
    sash.DornCode = 200 + seed;
    if (withComposition) {
        auto comp = std::make_unique<TzxfFurnComp>(&sash);
        // Every composition field gets a value away from its default, so a field that is lost
        // shows up as a difference.
        comp->FurnSys = QStringLiteral("10%1").arg(seed);
        comp->ProfSys = QStringLiteral("S%1").arg(seed);
        comp->CoverColor = QStringLiteral("Белый");
        comp->Complect = QStringLiteral("K-%1").arg(seed);
        comp->Hinges = QStringLiteral("H1");
        comp->Handle = QStringLiteral("Ручка");
        comp->Lock = QStringLiteral("L1");
        comp->Cylinder = QStringLiteral("C1");
        comp->Closer = QStringLiteral("CL");
        comp->Latches = QStringLiteral("LT");
        comp->Images = {1, 2, 3, 4};
        comp->ImagesReserved = 77;
        comp->ScreenColors = {16777215, 255, 65280};
        comp->ScreenColorsReserved = -5;
        comp->UserHandleHeight = 1050;
        comp->UseUserHandleHeight = true;
        comp->Properties = {QStringLiteral("0=12"), QStringLiteral("1=7")};
        comp->ExtraComplects = {QStringLiteral("EX1")};
        for (int k = 0; k < 2; ++k) {
            TzxfFurnItem item;
            item.Article = QStringLiteral("ART-%1").arg(k);
            item.Length = k == 0 ? 1234.5f : 0;
            item.Quantity = k + 1;
            item.Trace = QStringLiteral("Комплект:K -> Элемент:E%1 -> Артикул:A").arg(k);
            item.Note = QStringLiteral("Примечание %1").arg(k);
            item.SideNo = k + 1;
            item.Reserved1 = 11;
            item.Reserved2 = -12;
            item.Reserved3 = 13;
            item.ComplectID = QStringLiteral("K-%1").arg(seed);
            // Owner points at the composition object, which stays valid after the move into the
            // sash, since moving a unique_ptr does not relocate what it owns.
            item.Owner = comp.get();
            comp->Items.push_back(item);
        }
        sash.Composition = std::move(comp);
    }
    for (int k = 0; k < 2; ++k) {
        TzxfMatListItem line;
        line.Code = QStringLiteral("ART-%1").arg(k);
        line.Quantity = k == 0 ? 1.2345f : 2;
        line.Sum = Money::fromRaw(150000 + k);
        line.Reserved4 = 0.5f + float(seed);
        line.Reserved5 = Money::fromRaw(-3 - seed);
        line.Price = Money::fromRaw(150000 + k);
        // Cost is the price times the quantity; for the second line that is raw 150001 x 2 = raw
        // 300002.
        line.Cost = line.Price * double(line.Quantity);
        sash.Materials.push_back(line);
    }
}

QString diff(const char *field) { return QString::fromLatin1(field); }

// Returns the field as spelled in the call, so ZXF_SAME(Count()) reports "Count()"; it needs
// parameters named a and b in scope.
#define ZXF_SAME(field)                                                                                    \
    if (!(a.field == b.field))                                                                             \
    return diff(#field)

QString sashDifference(const TzxfFlugel &a, const TzxfFlugel &b)
{
    // Sizes are compared first so the index loops below stay in range for b.
    if (a.Points.size() != b.Points.size() || a.Sides.size() != b.Sides.size())
        return diff("contour size");
    for (std::size_t i = 0; i < a.Points.size(); ++i)
        if (a.Points[i]->X != b.Points[i]->X || a.Points[i]->Y != b.Points[i]->Y)
            return diff("Points");
    for (std::size_t i = 0; i < a.Sides.size(); ++i) {
        const TzxfLine &s = *a.Sides[i];
        const TzxfLine &t = *b.Sides[i];
        if (s.Radius1 != t.Radius1 || s.Radius2 != t.Radius2 || !(s.Centre == t.Centre) || s.IsAxis != t.IsAxis
            || s.ApexSide != t.ApexSide || s.Handled != t.Handled || s.Banded != t.Banded || s.Drived != t.Drived
            || s.HandlePos != t.HandlePos || !(s.HandlePoint == t.HandlePoint))
            return diff("Sides");
        // Only b's sides are checked to point at b's own points, at i and the next index wrapping
        // to 0, so a side linked to the wrong or another sash's point fails.
        const std::size_t next = (i + 1) % b.Points.size();
        if (t.StartPoint != b.Points[i].get() || t.EndPoint != b.Points[next].get())
            return diff("side points");
    }
    ZXF_SAME(DornCode);
    // Presence is compared before SameContent, so b's composition is dereferenced only when both
    // exist.
    if (bool(a.Composition) != bool(b.Composition))
        return diff("Composition presence");
    if (a.Composition && !a.Composition->SameContent(*b.Composition))
        return diff("Composition");
    ZXF_SAME(Materials);
    return {};
}

// The fields an order and a selection share.
QString documentDifference(const OrderDocument &a, const OrderDocument &b)
{
    ZXF_SAME(FileSignature);
    ZXF_SAME(Reserved1);
    ZXF_SAME(Reserved2);
    ZXF_SAME(TimeStamp1);
    ZXF_SAME(TimeStamp2);
    ZXF_SAME(Reserved3);
    ZXF_SAME(RegDate);
    ZXF_SAME(PriceGroupNo);
    ZXF_SAME(NDSTax);
    ZXF_SAME(Currencies);
    ZXF_SAME(CurrencyID);
    ZXF_SAME(Note);
    return {};
}

} // namespace

// Worked example: seed 0 gives PosNo "001", Count 2 and an included position; every seed with
// remainder 2 mod 3 is left unchecked. Sash 2 is seeded 50 higher, so its x coordinates sit 5000
// further along, and it gets a composition only for even seeds.
void FillPosition(TzxfConstruction &position, int seed)
{
    position.Included = seed % 3 != 2;
    position.PosNo = QStringLiteral("%1").arg(seed + 1, 3, 10, QLatin1Char('0'));
    position.Name = QStringLiteral("Комплект стандартный %1").arg(seed);
    position.Count = seed + 2;
    position.ObjectType = std::uint8_t(seed % 2);
    position.FurnSys = QStringLiteral("100");
    position.ProfSys = QStringLiteral("S1");
    position.FurnColor = QStringLiteral("WH");
    position.FalzCode = 101;
    position.StulpCode = 301;
    position.OpenTypeCode = 401;
    position.ProfWidth = 70.5f;
    position.ProfThickness = 58.25f;
    position.Extra = {QStringLiteral("доп. строка"), QString(), QStringLiteral("x")};
    position.Cost = Money::fromRaw(1234567 + seed);
    position.SashLayout = std::uint8_t(seed % 3);
    fillSash(*position.Sash1, seed, true);
    fillSash(*position.Sash2, seed + 50, seed % 2 == 0);
}

void FillOrder(TzxfOrder &order, int positions)
{
    order.Reserved1 = 1;
    order.Reserved2 = -2;
    order.TimeStamp1 = DateTime(45123.5123456789);
    order.TimeStamp2 = DateTime(45124.25);
    order.Reserved3 = 3;
    order.OrderNo = QStringLiteral("З-15");
    order.AltOrderNo = QStringLiteral("С-7");
    order.Customer = QStringLiteral("Иванов И.И.");
    order.ObjectName = QStringLiteral("Дом на Ёлочной");
    order.Address = QStringLiteral("ул. Ёлочная, 5");
    order.Phone = QStringLiteral("+7 495 000-00-00");
    order.Remark = QStringLiteral("срочно");
    order.RegDate = DateTime(45100);
    // RegDate is filled while RegDateSet stays false, so the two are compared independently.
    order.RegDateSet = false;
    order.ProfSys = QStringLiteral("S1");
    order.InnerProfColor = QStringLiteral("WH");
    order.OuterProfColor = QStringLiteral("BR");
    order.FurnSys = QStringLiteral("100");
    order.FurnColor = QStringLiteral("SI");
    order.Handle = QStringLiteral("HND");
    order.Falz = 101;
    order.Dorn = 201;
    order.StulpType = 301;
    order.OpenType = 401;
    order.PriceGroupNo = 2;
    order.NDSTax = 20;
    order.GetTotalNDS = true;
    order.ShowIncludeNDS = true;
    order.Currencies = {{1, 1.0f}, {2, 92.4567f}};
    order.CurrencyID = 2;
    order.Note = {QStringLiteral("первая строка"), QStringLiteral("вторая")};
    // Positions are seeded 0 up to positions - 1, giving numbers 001, 002 and on.
    for (int i = 0; i < positions; ++i)
        FillPosition(*order.AddPosition(), i);
}

void FillSelection(TzxfOrderSelection &selection, int items)
{
    selection.Reserved1 = 4;
    selection.Reserved2 = 5;
    selection.TimeStamp1 = DateTime(45000.125);
    selection.TimeStamp2 = DateTime(45001.875);
    selection.Reserved3 = -6;
    selection.SelectionNo = QStringLiteral("В-3");
    selection.RegDate = DateTime(45010);
    selection.Name = QStringLiteral("Неделя 12");
    selection.Currencies = {{1, 1.0f}, {3, 0.0125f}};
    selection.CurrencyID = 3;
    selection.PriceGroupNo = 1;
    selection.NDSTax = 18.5f;
    selection.RoundMode = 1;
    selection.Note = {QStringLiteral("заметка")};
    for (int i = 0; i < items; ++i) {
        TzxfOrderSelectionItem *item = selection.AddItem();
        // Items at even indexes are checked and odd ones unchecked.
        item->Checked = i % 2 == 0;
        item->OrderNo = QStringLiteral("З-%1").arg(i);
        item->PosNo = QStringLiteral("%1").arg(i + 1, 3, 10, QLatin1Char('0'));
        item->Width = 1200.5f + float(i);
        item->Height = 1400;
        item->Count = i + 1;
        item->PosName = QStringLiteral("Окно %1").arg(i);
        // Stored file names begin with %, as in "%ORDERS0.zfo370".
        item->OrderFile = QStringLiteral("%ORDERS%1.zfo370").arg(i);
    }
}

QString PositionDifference(const TzxfConstruction &a, const TzxfConstruction &b)
{
    ZXF_SAME(Included);
    ZXF_SAME(PosNo);
    ZXF_SAME(Name);
    ZXF_SAME(Count);
    ZXF_SAME(ObjectType);
    ZXF_SAME(FurnSys);
    ZXF_SAME(ProfSys);
    ZXF_SAME(FurnColor);
    ZXF_SAME(FalzCode);
    ZXF_SAME(StulpCode);
    ZXF_SAME(OpenTypeCode);
    ZXF_SAME(ProfWidth);
    ZXF_SAME(ProfThickness);
    ZXF_SAME(Extra);
    ZXF_SAME(Cost);
    ZXF_SAME(SashLayout);
    // The sash name is put in front of the field the sash comparison reports, as in "Sash1.Sides".
    if (const QString d = sashDifference(*a.Sash1, *b.Sash1); !d.isEmpty())
        return QStringLiteral("Sash1.") + d;
    if (const QString d = sashDifference(*a.Sash2, *b.Sash2); !d.isEmpty())
        return QStringLiteral("Sash2.") + d;
    return {};
}

QString OrderDifference(const TzxfOrder &a, const TzxfOrder &b)
{
    // Fields shared with selections are compared first, so a difference there is reported without
    // an order prefix.
    if (const QString d = documentDifference(a, b); !d.isEmpty())
        return d;
    ZXF_SAME(OrderNo);
    ZXF_SAME(AltOrderNo);
    ZXF_SAME(Customer);
    ZXF_SAME(ObjectName);
    ZXF_SAME(Address);
    ZXF_SAME(Phone);
    ZXF_SAME(Remark);
    ZXF_SAME(RegDateSet);
    ZXF_SAME(ProfSys);
    ZXF_SAME(InnerProfColor);
    ZXF_SAME(OuterProfColor);
    ZXF_SAME(FurnSys);
    ZXF_SAME(FurnColor);
    ZXF_SAME(Handle);
    ZXF_SAME(LegacyText1);
    ZXF_SAME(LegacyText2);
    ZXF_SAME(Material);
    ZXF_SAME(Falz);
    ZXF_SAME(Dorn);
    ZXF_SAME(StulpType);
    ZXF_SAME(OpenType);
    ZXF_SAME(GetTotalNDS);
    ZXF_SAME(ShowIncludeNDS);
    // The counts are compared before the loop, so b is never indexed past its end.
    ZXF_SAME(Count());
    for (int i = 0; i < a.Count(); ++i)
        if (const QString d = PositionDifference(*a.Positions(i), *b.Positions(i)); !d.isEmpty())
            return QStringLiteral("Positions[%1].%2").arg(i).arg(d);
    return {};
}

// Shared fields first, then the selection's own; items are compared whole through SameContent, so
// only the index of a differing item is reported.
QString SelectionDifference(const TzxfOrderSelection &a, const TzxfOrderSelection &b)
{
    if (const QString d = documentDifference(a, b); !d.isEmpty())
        return d;
    ZXF_SAME(SelectionNo);
    ZXF_SAME(Name);
    ZXF_SAME(RoundMode);
    ZXF_SAME(Count());
    for (int i = 0; i < a.Count(); ++i)
        if (!a.Items(i)->SameContent(*b.Items(i)))
            return QStringLiteral("Items[%1]").arg(i);
    return {};
}

} // namespace zxf::test
