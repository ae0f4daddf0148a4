/*
 * Serialises an order into the byte layout an older program wrote for a given file version, so
 * that tests can produce old files. WriteLegacyOrder parses the version once and writes the
 * header. Then, for each position, writePosition writes its fields, followed by both sashes
 * through writeSash, and each sash adds its composition through writeComposition. Every optional
 * or moved field is gated by comparing that version with the date it appeared. The write order
 * must match the order the reader expects field for field.
 */
#include "LegacyOrderWriter.h"

#include "core/SpecStream.h"
#include "engine/Construction.h"

namespace zxf::test {

namespace {

// The comparison is strict, so a file of exactly the given date already carries the field. For
// example, version 06.10.2015 writes Trace, while 05.10.2015 does not.
bool before(const FileVersion &v, int y, int m, int d) { return v < FileVersion(y, m, d); }

void writeComposition(SpecStream &s, const TzxfFurnComp &c, const FileVersion &v)
{
    for (const QString *t : {&c.FurnSys, &c.ProfSys, &c.CoverColor, &c.Complect, &c.Hinges, &c.Handle})
        s.writeString(*t);
    s.writeInt32(c.UserHandleHeight);
    s.writeBoolean(c.UseUserHandleHeight);
    for (const QString *t : {&c.Lock, &c.Cylinder, &c.Closer, &c.Latches})
        s.writeString(*t);
    // No count is written ahead of Images or ScreenColors; only their reserved number follows the
    // entries.
    for (int image : c.Images)
        s.writeInt32(image);
    s.writeInt32(c.ImagesReserved);
    for (int colour : c.ScreenColors)
        s.writeInt32(colour);
    s.writeInt32(c.ScreenColorsReserved);
    s.writeLines(c.Properties);
    s.writeLines(c.ExtraComplects);
    // The item count is written before the items themselves.
    s.writeInt32(c.Count());
    for (const TzxfFurnItem &item : c.Items) {
        s.writeString(item.Article);
        s.writeReal(item.Length);
        s.writeInt32(item.Quantity);
        if (!before(v, 2015, 10, 6))
            s.writeString(item.Trace);
        if (!before(v, 2019, 3, 3))
            s.writeString(item.Note);
        // From 26.12.2019 each item also carries its side, three reserved numbers and the complect
        // ID.
        if (!before(v, 2019, 12, 26)) {
            s.writeInt32(item.SideNo);
            s.writeInt32(item.Reserved1);
            s.writeInt32(item.Reserved2);
            s.writeInt32(item.Reserved3);
            s.writeString(item.ComplectID);
        }
    }
}

void writeSash(SpecStream &s, const TzxfFlugel &sash, const FileVersion &v)
{
    s.writeInt32(sash.PointCount());
    for (const auto &p : sash.Points) {
        s.writeInt32(p->X);
        s.writeInt32(p->Y);
    }
    s.writeInt32(sash.SideCount());
    for (const auto &side : sash.Sides) {
        s.writeReal(side->Radius1);
        s.writeReal(side->Radius2);
        s.writeReal(side->Centre.x);
        s.writeReal(side->Centre.y);
        s.writeBoolean(side->IsAxis);
        s.writeInt32(side->ApexSide);
        s.writeBoolean(side->Handled);
        s.writeBoolean(side->Banded);
        s.writeBoolean(side->Drived);
        s.writeInt32(side->HandlePos);
        s.writeInt32(side->HandlePoint.x);
        s.writeInt32(side->HandlePoint.y);
    }
    // From 23.07.2019 the backset lives on each sash. Older versions write it once per position,
    // taken from Sash1 in writePosition, so each version has it in exactly one place.
    if (!before(v, 2019, 7, 23))
        s.writeInt32(sash.DornCode);
    // A presence flag tells the reader whether composition data follows.
    s.writeBoolean(sash.Composition != nullptr);
    if (sash.Composition)
        writeComposition(s, *sash.Composition, v);
    s.writeInt32(int(sash.Materials.size()));
    for (const TzxfMatListItem &line : sash.Materials)
        line.SaveToStream(s);
}

void writePosition(SpecStream &s, const TzxfConstruction &p, const FileVersion &v)
{
    s.writeBoolean(p.Included);
    s.writeString(p.PosNo);
    s.writeString(p.Name);
    s.writeInt32(p.Count);
    s.writeByte(p.ObjectType);
    s.writeString(p.FurnSys);
    s.writeString(p.ProfSys);
    s.writeString(p.FurnColor);
    // Before 10.12.2009 each position carries two fixed placeholder texts in this slot.
    if (before(v, 2009, 12, 10)) {
        s.writeString(QStringLiteral("старый текст 1"));
        s.writeString(QStringLiteral("старый текст 2"));
    }
    s.writeInt32(p.FalzCode);
    if (before(v, 2019, 7, 23))
        s.writeInt32(p.Sash1->DornCode);
    s.writeInt32(p.StulpCode);
    s.writeReal(p.ProfWidth);
    s.writeReal(p.ProfThickness);
    s.writeInt32(p.OpenTypeCode);
    s.writeMoney(p.Cost);
    s.writeLines(p.Extra);
    s.writeByte(p.SashLayout);
    // Both sashes are always written and are dereferenced, so Sash1 and Sash2 must both exist.
    writeSash(s, *p.Sash1, v);
    writeSash(s, *p.Sash2, v);
}

} // namespace

QByteArray WriteLegacyOrder(const TzxfOrder &o, const QString &versionText)
{
    // The version text is written into the file exactly as given, while the parsed value only
    // drives the gates.
    const FileVersion v = FileVersion::parse(versionText);
    SpecStream s;
    s.writeString(o.FileSignature);
    s.writeString(versionText);
    s.writeInt32(o.Reserved1);
    s.writeInt32(o.Reserved2);
    s.writeDate(o.TimeStamp1.days());
    s.writeDate(o.TimeStamp2.days());
    s.writeInt32(o.Reserved3);
    for (const QString *t : {&o.OrderNo, &o.AltOrderNo, &o.Customer, &o.ObjectName, &o.Address, &o.Phone, &o.Remark})
        s.writeString(*t);
    s.writeDate(o.RegDate.days());
    s.writeBoolean(o.RegDateSet);
    for (const QString *t : {&o.ProfSys, &o.InnerProfColor, &o.OuterProfColor, &o.FurnSys, &o.FurnColor, &o.Handle})
        s.writeString(*t);
    // Older versions write the two legacy texts in place of the four construction codes; a file
    // never has both.
    if (before(v, 2009, 12, 10)) {
        s.writeString(o.LegacyText1);
        s.writeString(o.LegacyText2);
    } else {
        for (int code : {o.Falz, o.Dorn, o.StulpType, o.OpenType})
            s.writeInt32(code);
    }
    s.writeInt32(o.PriceGroupNo);
    s.writeReal(o.NDSTax);
    s.writeBoolean(o.GetTotalNDS);
    s.writeBoolean(o.ShowIncludeNDS);
    s.writeInt32(o.CurrencyCount());
    for (const TzxfCurrencyItem &rate : o.Currencies)
        rate.SaveToStream(s);
    s.writeInt32(o.CurrencyID);
    s.writeLines(o.Note);
    // The position count comes first, then each position in list order.
    s.writeInt32(o.Count());
    for (int i = 0; i < o.Count(); ++i)
        writePosition(s, *o.Positions(i), v);
    return s.data();
}

} // namespace zxf::test
