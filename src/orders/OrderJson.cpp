/*
 * Converts an order to and from JSON. Dump writes the head, the order's texts, date, codes, tax
 * settings, rates and note, then each position with its two sashes, always in the same key order
 * through JsonWriter. Build reads the same keys through JsonFields: every lookup passes a default,
 * which is kept when the key is absent, and each object's finish() comes after its last read. A
 * sash is rebuilt points first, then the sides that point into them, then its composition and
 * materials. Each position is checked against the contour limits once read, and the whole order is
 * checked by DocumentJson::RequireReadable at the end.
 */
#include "OrderJson.h"

#include "ContourLimits.h"
#include "DocumentJson.h"
#include "JsonWriter.h"
#include "Order.h"
#include "core/Error.h"
#include "engine/Construction.h"

namespace zxf {

namespace {

// Every key in this file is ASCII, so Latin-1 conversion keeps it unchanged.
const QString S(const char *text) { return QString::fromLatin1(text); }

// ---- writing ----

void dumpSides(JsonWriter &w, const TzxfFlugel &sash)
{
    // One object per side, in the sash's order; the reader joins side i to points i and i + 1.
    w.key(S("Sides"));
    w.beginArray();
    for (const auto &side : sash.Sides) {
        w.beginObject();
        // Each key and its value are written in one statement joined by the comma operator; the
        // reader takes both radii back with single().
        w.key(S("Radius1")), w.single(side->Radius1);
        w.key(S("Radius2")), w.single(side->Radius2);
        // Centre goes out as [x, y]; the reader accepts exactly two numbers or an empty list.
        w.key(S("Centre")), w.beginArray(true), w.single(side->Centre.x), w.single(side->Centre.y), w.endArray();
        w.key(S("IsAxis")), w.value(side->IsAxis);
        w.key(S("ApexSide")), w.value(side->ApexSide);
        w.key(S("Handled")), w.value(side->Handled);
        w.key(S("Banded")), w.value(side->Banded);
        w.key(S("Drived")), w.value(side->Drived);
        w.key(S("HandlePos")), w.value(side->HandlePos);
        // HandlePoint is read back as two 32-bit whole numbers, so only integer coordinates
        // survive the round trip.
        w.key(S("HandlePoint")), w.beginArray(true), w.value(side->HandlePoint.x), w.value(side->HandlePoint.y),
            w.endArray();
        w.endObject();
    }
    w.endArray();
}

// Writes the ten texts in two groups around the handle height fields; the reader looks them up by
// key, so this split only affects the key order in the output.
void dumpComposition(JsonWriter &w, const TzxfFurnComp &c)
{
    w.beginObject();
    const std::pair<const char *, const QString *> firstTexts[] = {{"FurnSys", &c.FurnSys},   {"ProfSys", &c.ProfSys},
                                                                   {"CoverColor", &c.CoverColor}, {"Complect", &c.Complect},
                                                                   {"Hinges", &c.Hinges},     {"Handle", &c.Handle}};
    for (const auto &[name, text] : firstTexts)
        w.key(S(name)), w.value(*text);
    w.key(S("UserHandleHeight")), w.value(c.UserHandleHeight);
    w.key(S("UseUserHandleHeight")), w.value(c.UseUserHandleHeight);
    const std::pair<const char *, const QString *> moreTexts[] = {
        {"Lock", &c.Lock}, {"Cylinder", &c.Cylinder}, {"Closer", &c.Closer}, {"Latches", &c.Latches}};
    for (const auto &[name, text] : moreTexts)
        w.key(S(name)), w.value(*text);
    // The reader refuses this list unless it holds exactly four entries or none.
    w.key(S("Images")), w.beginArray(true);
    for (std::int32_t image : c.Images)
        w.value(image);
    w.endArray();
    // The key "Reserved1" carries ImagesReserved; the reader uses the same key, so the two must
    // change together.
    w.key(S("Reserved1")), w.value(c.ImagesReserved);
    // The reader expects exactly three colours here, or none.
    w.key(S("ScreenColors")), w.beginArray(true);
    for (std::int32_t colour : c.ScreenColors)
        w.value(colour);
    w.endArray();
    // "Reserved2" carries ScreenColorsReserved.
    w.key(S("Reserved2")), w.value(c.ScreenColorsReserved);
    w.key(S("Properties")), w.lines(c.Properties);
    w.key(S("ExtraComplects")), w.lines(c.ExtraComplects);
    w.key(S("Items")), w.beginArray();
    for (const TzxfFurnItem &item : c.Items) {
        w.beginObject();
        w.key(S("Article")), w.value(item.Article);
        w.key(S("Length")), w.single(item.Length);
        w.key(S("Quantity")), w.value(item.Quantity);
        w.key(S("Trace")), w.value(item.Trace);
        w.key(S("Note")), w.value(item.Note);
        w.key(S("SideNo")), w.value(item.SideNo);
        // The three reserved numbers go out as one list and are read back only as a list of
        // exactly three.
        w.key(S("Reserved")), w.beginArray(true), w.value(item.Reserved1), w.value(item.Reserved2),
            w.value(item.Reserved3), w.endArray();
        w.key(S("ComplectID")), w.value(item.ComplectID);
        w.endObject();
    }
    w.endArray();
    w.endObject();
}

// Money values are written as text through toString() and read back with money(), which keeps
// their decimals out of floating point.
void dumpMaterials(JsonWriter &w, const std::vector<TzxfMatListItem> &lines)
{
    w.beginArray();
    for (const TzxfMatListItem &line : lines) {
        w.beginObject();
        w.key(S("Code")), w.value(line.Code);
        w.key(S("Quantity")), w.single(line.Quantity);
        w.key(S("Sum")), w.value(line.Sum.toString());
        w.key(S("Reserved4")), w.single(line.Reserved4);
        w.key(S("Reserved5")), w.value(line.Reserved5.toString());
        w.key(S("Price")), w.value(line.Price.toString());
        w.key(S("Cost")), w.value(line.Cost.toString());
        w.endObject();
    }
    w.endArray();
}

// Points are written before the sides because the reader links each side to points that must
// already exist.
void dumpSash(JsonWriter &w, const TzxfFlugel &sash)
{
    w.beginObject();
    w.key(S("Points")), w.beginArray();
    for (const auto &p : sash.Points)
        w.beginArray(true), w.value(p->X), w.value(p->Y), w.endArray();
    w.endArray();
    dumpSides(w, sash);
    w.key(S("DornCode")), w.value(sash.DornCode);
    w.key(S("Composition"));
    // A sash without a composition gets JSON null; the reader treats null and a missing key alike
    // and leaves Composition empty.
    if (sash.Composition)
        dumpComposition(w, *sash.Composition);
    else
        w.null();
    // The materials array follows its key directly, with no enclosing object.
    w.key(S("Materials")), dumpMaterials(w, sash.Materials);
    w.endObject();
}

void dumpPosition(JsonWriter &w, const TzxfConstruction &p)
{
    w.beginObject();
    w.key(S("Included")), w.value(p.Included);
    w.key(S("PosNo")), w.value(p.PosNo);
    w.key(S("Name")), w.value(p.Name);
    w.key(S("Count")), w.value(p.Count);
    w.key(S("ObjectType")), w.value(p.ObjectType);
    w.key(S("FurnSys")), w.value(p.FurnSys);
    w.key(S("ProfSys")), w.value(p.ProfSys);
    w.key(S("FurnColor")), w.value(p.FurnColor);
    w.key(S("FalzCode")), w.value(p.FalzCode);
    w.key(S("StulpCode")), w.value(p.StulpCode);
    w.key(S("ProfWidth")), w.single(p.ProfWidth);
    w.key(S("ProfThickness")), w.single(p.ProfThickness);
    w.key(S("OpenTypeCode")), w.value(p.OpenTypeCode);
    w.key(S("Cost")), w.value(p.Cost.toString());
    w.key(S("Extra")), w.lines(p.Extra);
    w.key(S("SashLayout")), w.value(p.SashLayout);
    // Both sashes are dereferenced and written for every position, so each position must own both.
    w.key(S("Sash1")), dumpSash(w, *p.Sash1);
    w.key(S("Sash2")), dumpSash(w, *p.Sash2);
    w.endObject();
}

// ---- reading ----

std::int32_t int32At(const QJsonArray &array, int i, const QString &path)
{
    // Reads element i as a whole number in the 32-bit range; errors name it as the list's path
    // plus the index, e.g. path "P" and i = 1 give "P[1]".
    return std::int32_t(JsonFields::whole(array.at(i), QStringLiteral("%1[%2]").arg(path).arg(i), INT32_MIN, INT32_MAX));
}

// With required false an empty list is let through and the caller skips its values, so the field
// keeps its default; any other length fails. Example: a Centre of three numbers fails, [] passes.
QJsonArray fixedArray(JsonFields &fields, const QString &key, int size, bool required = true)
{
    const QJsonArray array = fields.array(key);
    if ((required || !array.isEmpty()) && array.size() != size)
        JsonFields::fail(fields.pathOf(key), QStringLiteral("a list of %1 numbers was expected").arg(size));
    return array;
}

// Needs sash.Points filled first: every side stores pointers into that list.
void buildSides(JsonFields &fields, TzxfFlugel &sash)
{
    const QJsonArray sides = fields.array(S("Sides"));
    const QString path = fields.pathOf(S("Sides"));
    // Refusing more sides than points keeps i and i + 1 (or 0) inside the point list below.
    if (sides.size() > sash.PointCount())
        JsonFields::fail(path, QStringLiteral("more sides (%1) than points (%2)").arg(sides.size()).arg(sash.PointCount()));
    for (int i = 0; i < sides.size(); ++i) {
        JsonFields f(sides.at(i), QStringLiteral("%1[%2]").arg(path).arg(i));
        // The side is created with the sash as its owner and moved into sash.Sides at the end of
        // the loop.
        auto side = std::make_unique<TzxfLine>(&sash);
        side->Radius1 = f.single(S("Radius1"), 0);
        side->Radius2 = f.single(S("Radius2"), 0);
        const QJsonArray centre = fixedArray(f, S("Centre"), 2, false);
        if (!centre.isEmpty()) {
            side->Centre.x = float(JsonFields::number(centre.at(0), f.pathOf(S("Centre"))));
            side->Centre.y = float(JsonFields::number(centre.at(1), f.pathOf(S("Centre"))));
        }
        side->IsAxis = f.flag(S("IsAxis"), false);
        // ApexSide defaults to -1 when absent; the other codes default to 0.
        side->ApexSide = f.int32(S("ApexSide"), -1);
        side->Handled = f.flag(S("Handled"), false);
        side->Banded = f.flag(S("Banded"), false);
        side->Drived = f.flag(S("Drived"), false);
        side->HandlePos = f.int32(S("HandlePos"), 0);
        const QJsonArray handle = fixedArray(f, S("HandlePoint"), 2, false);
        if (!handle.isEmpty())
            side->HandlePoint = {int32At(handle, 0, f.pathOf(S("HandlePoint"))),
                                 int32At(handle, 1, f.pathOf(S("HandlePoint")))};
        // Comes after the last read of this side object, before the side is linked and stored.
        f.finish();
        // The last side closes on point 0, chosen by the number of sides rather than points: with
        // 4 points and 3 sides, side 2 runs from point 2 to point 0 and point 3 is left out.
        side->StartPoint = sash.Points[std::size_t(i)].get();
        side->EndPoint = sash.Points[std::size_t(i + 1 == sides.size() ? 0 : i + 1)].get();
        sash.Sides.push_back(std::move(side));
    }
}

std::unique_ptr<TzxfFurnComp> buildComposition(const QJsonValue &value, const QString &path, TzxfFlugel &sash)
{
    JsonFields f(value, path);
    auto c = std::make_unique<TzxfFurnComp>(&sash);
    // All ten texts are read in one list, though Dump writes them in two groups; lookup by key
    // makes the order irrelevant.
    for (const auto &[name, text] : std::initializer_list<std::pair<const char *, QString *>>{
             {"FurnSys", &c->FurnSys}, {"ProfSys", &c->ProfSys}, {"CoverColor", &c->CoverColor},
             {"Complect", &c->Complect}, {"Hinges", &c->Hinges}, {"Handle", &c->Handle}, {"Lock", &c->Lock},
             {"Cylinder", &c->Cylinder}, {"Closer", &c->Closer}, {"Latches", &c->Latches}})
        *text = f.text(S(name), QString());
    c->UserHandleHeight = f.int32(S("UserHandleHeight"), 0);
    c->UseUserHandleHeight = f.flag(S("UseUserHandleHeight"), false);
    // At most four entries are copied, since fixedArray refuses any other non-empty length.
    const QJsonArray images = fixedArray(f, S("Images"), 4, false);
    for (int i = 0; i < images.size(); ++i)
        c->Images[std::size_t(i)] = int32At(images, i, f.pathOf(S("Images")));
    c->ImagesReserved = f.int32(S("Reserved1"), 0);
    // Same rule with three colours.
    const QJsonArray colours = fixedArray(f, S("ScreenColors"), 3, false);
    for (int i = 0; i < colours.size(); ++i)
        c->ScreenColors[std::size_t(i)] = int32At(colours, i, f.pathOf(S("ScreenColors")));
    c->ScreenColorsReserved = f.int32(S("Reserved2"), 0);
    c->Properties = f.lines(S("Properties"), {});
    c->ExtraComplects = f.lines(S("ExtraComplects"), {});
    const QJsonArray items = f.array(S("Items"));
    for (int i = 0; i < items.size(); ++i) {
        // Each item's errors carry the path of the Items list plus its index.
        JsonFields g(items.at(i), QStringLiteral("%1[%2]").arg(f.pathOf(S("Items"))).arg(i));
        TzxfFurnItem item;
        // c.get() stays valid after return: only the unique_ptr moves, not the composition it
        // owns.
        item.Owner = c.get();
        item.Article = g.text(S("Article"), {});
        item.Length = g.single(S("Length"), 0);
        item.Quantity = g.int32(S("Quantity"), 0);
        item.Trace = g.text(S("Trace"), {});
        item.Note = g.text(S("Note"), {});
        item.SideNo = g.int32(S("SideNo"), 0);
        const QJsonArray reserved = fixedArray(g, S("Reserved"), 3, false);
        if (!reserved.isEmpty()) {
            item.Reserved1 = int32At(reserved, 0, g.pathOf(S("Reserved")));
            item.Reserved2 = int32At(reserved, 1, g.pathOf(S("Reserved")));
            item.Reserved3 = int32At(reserved, 2, g.pathOf(S("Reserved")));
        }
        item.ComplectID = g.text(S("ComplectID"), {});
        g.finish();
        c->Items.push_back(std::move(item));
    }
    // The composition object is finished only after all its items, so its own keys are checked
    // last.
    f.finish();
    return c;
}

// Appends to target without clearing it, so the sash's material list must start empty.
void buildMaterials(const QJsonArray &lines, const QString &path, std::vector<TzxfMatListItem> &target)
{
    for (int i = 0; i < lines.size(); ++i) {
        JsonFields f(lines.at(i), QStringLiteral("%1[%2]").arg(path).arg(i));
        TzxfMatListItem line;
        line.Code = f.text(S("Code"), {});
        line.Quantity = f.single(S("Quantity"), 0);
        line.Sum = f.money(S("Sum"), {});
        line.Reserved4 = f.single(S("Reserved4"), 0);
        line.Reserved5 = f.money(S("Reserved5"), {});
        line.Price = f.money(S("Price"), {});
        line.Cost = f.money(S("Cost"), {});
        f.finish();
        target.push_back(std::move(line));
    }
}

void buildSash(const QJsonValue &value, const QString &path, TzxfFlugel &sash)
{
    // A missing sash key leaves the sash as the new position made it.
    if (value.isUndefined())
        return;
    JsonFields f(value, path);
    const QJsonArray points = f.array(S("Points"));
    for (int i = 0; i < points.size(); ++i) {
        const QString pointPath = QStringLiteral("%1[%2]").arg(f.pathOf(S("Points"))).arg(i);
        const QJsonArray xy = points.at(i).toArray();
        // toArray() yields an empty list for a non-array, so both the type and the length are
        // checked; [1, 2, 3] and "12" both fail.
        if (!points.at(i).isArray() || xy.size() != 2)
            JsonFields::fail(pointPath, QStringLiteral("a point [X, Y] was expected"));
        // Each point is created with the sash as its owner.
        sash.Points.push_back(std::make_unique<TzxfPoint>(int32At(xy, 0, pointPath), int32At(xy, 1, pointPath), &sash));
    }
    // Sides are read after the points so the side count can be checked against the point count.
    buildSides(f, sash);
    sash.DornCode = f.int32(S("DornCode"), 0);
    const QJsonValue composition = f.value(S("Composition"));
    // Null and a missing key both leave Composition empty, matching the null that Dump writes.
    if (!composition.isUndefined() && !composition.isNull())
        sash.Composition = buildComposition(composition, f.pathOf(S("Composition")), sash);
    buildMaterials(f.array(S("Materials")), f.pathOf(S("Materials")), sash.Materials);
    f.finish();
}

void buildPosition(const QJsonValue &value, const QString &path, TzxfConstruction &p)
{
    JsonFields f(value, path);
    // A position without "Included" is taken as included, and one without "SashLayout" gets layout
    // 2.
    p.Included = f.flag(S("Included"), true);
    p.PosNo = f.text(S("PosNo"), {});
    p.Name = f.text(S("Name"), {});
    p.Count = f.int32(S("Count"), 0);
    p.ObjectType = f.byte(S("ObjectType"), 0);
    p.FurnSys = f.text(S("FurnSys"), {});
    p.ProfSys = f.text(S("ProfSys"), {});
    p.FurnColor = f.text(S("FurnColor"), {});
    p.FalzCode = f.int32(S("FalzCode"), 0);
    p.StulpCode = f.int32(S("StulpCode"), 0);
    p.ProfWidth = f.single(S("ProfWidth"), 0);
    p.ProfThickness = f.single(S("ProfThickness"), 0);
    p.OpenTypeCode = f.int32(S("OpenTypeCode"), 0);
    p.Cost = f.money(S("Cost"), {});
    p.Extra = f.lines(S("Extra"), {});
    p.SashLayout = f.byte(S("SashLayout"), 2);
    // Both sashes are dereferenced, relying on a position from AddPosition owning both.
    buildSash(f.value(S("Sash1")), f.pathOf(S("Sash1")), *p.Sash1);
    buildSash(f.value(S("Sash2")), f.pathOf(S("Sash2")), *p.Sash2);
    f.finish();
    // A contour limit failure is raised again as a field error carrying this position's path, e.g.
    // "Positions[3]".
    try {
        CheckContourLimits(p);
    } catch (const Error &e) {
        JsonFields::fail(path, e.message());
    }
}

} // namespace

QByteArray OrderJson::Dump(const TzxfOrder &o)
{
    JsonWriter w;
    w.beginObject();
    DocumentJson::DumpHead(w, o);
    const std::pair<const char *, const QString *> texts[] = {
        {"OrderNo", &o.OrderNo}, {"AltOrderNo", &o.AltOrderNo}, {"Customer", &o.Customer},
        {"ObjectName", &o.ObjectName}, {"Address", &o.Address}, {"Phone", &o.Phone}, {"Remark", &o.Remark}};
    for (const auto &[name, text] : texts)
        w.key(S(name)), w.value(*text);
    // The registration date is written as its day count, a real number, and rebuilt from it by
    // Build.
    w.key(S("RegDate")), w.real(o.RegDate.days());
    w.key(S("RegDateSet")), w.value(o.RegDateSet);
    const std::pair<const char *, const QString *> defaults[] = {
        {"ProfSys", &o.ProfSys}, {"InnerProfColor", &o.InnerProfColor}, {"OuterProfColor", &o.OuterProfColor},
        {"FurnSys", &o.FurnSys}, {"FurnColor", &o.FurnColor}, {"Handle", &o.Handle},
        {"LegacyText1", &o.LegacyText1}, {"LegacyText2", &o.LegacyText2}};
    for (const auto &[name, text] : defaults)
        w.key(S(name)), w.value(*text);
    w.key(S("Falz")), w.value(o.Falz);
    w.key(S("Dorn")), w.value(o.Dorn);
    w.key(S("StulpType")), w.value(o.StulpType);
    w.key(S("OpenType")), w.value(o.OpenType);
    w.key(S("PriceGroupNo")), w.value(o.PriceGroupNo);
    w.key(S("NDSTax")), w.single(o.NDSTax);
    w.key(S("GetTotalNDS")), w.value(o.GetTotalNDS);
    w.key(S("ShowIncludeNDS")), w.value(o.ShowIncludeNDS);
    DocumentJson::DumpRates(w, o);
    w.key(S("CurrencyID")), w.value(o.CurrencyID);
    w.key(S("Note")), w.lines(o.Note);
    w.key(S("Positions")), w.beginArray();
    // Positions are written by index in list order, so Build re-adds them in the same order.
    for (int i = 0; i < o.Count(); ++i)
        dumpPosition(w, *o.Positions(i));
    w.endArray();
    w.endObject();
    return w.text();
}

// Expects a new order: missing keys keep its current values, and positions are appended to those
// it already has.
void OrderJson::Build(const QByteArray &json, TzxfOrder &o)
{
    JsonFields f = DocumentJson::Open(json);
    DocumentJson::BuildHead(f, o);
    // The current value of each text is its own default, so absent keys leave the new order's
    // values.
    for (const auto &[name, text] : std::initializer_list<std::pair<const char *, QString *>>{
             {"OrderNo", &o.OrderNo}, {"AltOrderNo", &o.AltOrderNo}, {"Customer", &o.Customer},
             {"ObjectName", &o.ObjectName}, {"Address", &o.Address}, {"Phone", &o.Phone}, {"Remark", &o.Remark},
             {"ProfSys", &o.ProfSys}, {"InnerProfColor", &o.InnerProfColor}, {"OuterProfColor", &o.OuterProfColor},
             {"FurnSys", &o.FurnSys}, {"FurnColor", &o.FurnColor}, {"Handle", &o.Handle},
             {"LegacyText1", &o.LegacyText1}, {"LegacyText2", &o.LegacyText2}})
        *text = f.text(S(name), *text);
    // RegDate is rebuilt from its day count, defaulting to the current date's days.
    o.RegDate = DateTime(f.real(S("RegDate"), o.RegDate.days()));
    o.RegDateSet = f.flag(S("RegDateSet"), o.RegDateSet);
    for (const auto &[name, code] : std::initializer_list<std::pair<const char *, std::int32_t *>>{
             {"Falz", &o.Falz}, {"Dorn", &o.Dorn}, {"StulpType", &o.StulpType}, {"OpenType", &o.OpenType},
             {"PriceGroupNo", &o.PriceGroupNo}, {"CurrencyID", &o.CurrencyID}})
        *code = f.int32(S(name), *code);
    o.NDSTax = f.single(S("NDSTax"), o.NDSTax);
    o.GetTotalNDS = f.flag(S("GetTotalNDS"), o.GetTotalNDS);
    o.ShowIncludeNDS = f.flag(S("ShowIncludeNDS"), o.ShowIncludeNDS);
    DocumentJson::BuildRates(f, o);
    o.Note = f.lines(S("Note"), o.Note);
    // Each position is appended with AddPosition and read under the path "Positions[i]", e.g.
    // "Positions[0]".
    const QJsonArray positions = f.array(S("Positions"));
    for (int i = 0; i < positions.size(); ++i)
        buildPosition(positions.at(i), QStringLiteral("Positions[%1]").arg(i), *o.AddPosition());
    // The top-level object is finished only after every field and position has been read.
    f.finish();
    // RequireReadable is called last with the filled order and a freshly made one as its second
    // argument.
    TzxfOrder scratch;
    DocumentJson::RequireReadable(o, scratch);
}

} // namespace zxf
