/*
 * Converts an order selection to and from its JSON text. Dump writes the document head, the
 * selection's own fields, its rates and then each item as one object under "Items", always in the
 * same key order, through JsonWriter. Build reads the same keys back through JsonFields, passing
 * the selection's current value as the second argument of each top-level read. It checks the
 * signature before it reads any other field. Items are appended to the selection as they are read,
 * so Build expects a selection that has no items yet.
 */
#include "SelectionJson.h"

#include "DocumentJson.h"
#include "JsonWriter.h"
#include "OrderSelection.h"

namespace zxf {

namespace {

// Latin-1 text for a key, so each key call stays short.
QString S(const char *text) { return QString::fromLatin1(text); }

} // namespace

QByteArray SelectionJson::Dump(const TzxfOrderSelection &s)
{
    JsonWriter w;
    w.beginObject();
    DocumentJson::DumpHead(w, s);
    w.key(S("SelectionNo")), w.value(s.SelectionNo);
    // The date is written as its day count, a real number; Build turns that number back into a
    // DateTime.
    w.key(S("RegDate")), w.real(s.RegDate.days());
    w.key(S("Name")), w.value(s.Name);
    DocumentJson::DumpRates(w, s);
    w.key(S("CurrencyID")), w.value(s.CurrencyID);
    w.key(S("PriceGroupNo")), w.value(s.PriceGroupNo);
    w.key(S("NDSTax")), w.single(s.NDSTax);
    w.key(S("RoundMode")), w.value(s.RoundMode);
    w.key(S("Note")), w.lines(s.Note);
    w.key(S("Items")), w.beginArray();
    for (int i = 0; i < s.Count(); ++i) {
        const TzxfOrderSelectionItem &item = *s.Items(i);
        w.beginObject();
        w.key(S("Checked")), w.value(item.Checked);
        w.key(S("OrderNo")), w.value(item.OrderNo);
        w.key(S("PosNo")), w.value(item.PosNo);
        w.key(S("Width")), w.single(item.Width);
        w.key(S("Height")), w.single(item.Height);
        w.key(S("Count")), w.value(item.Count);
        w.key(S("PosName")), w.value(item.PosName);
        w.key(S("OrderFile")), w.value(item.OrderFile);
        w.endObject();
    }
    w.endArray();
    w.endObject();
    return w.text();
}

void SelectionJson::Build(const QByteArray &json, TzxfOrderSelection &s)
{
    JsonFields f = DocumentJson::Open(json);
    // A signature other than the selection default stops the read at once through
    // JsonFields::fail, which names the field, before any other key is read.
    if (f.text(S("FileSignature"), s.FileSignature) != TzxfOrderSelection::DefaultSignature)
        JsonFields::fail(S("FileSignature"), QStringLiteral("a selection file is signed \"%1\"")
                                                 .arg(TzxfOrderSelection::DefaultSignature));
    DocumentJson::BuildHead(f, s);
    s.SelectionNo = f.text(S("SelectionNo"), s.SelectionNo);
    s.RegDate = DateTime(f.real(S("RegDate"), s.RegDate.days()));
    s.Name = f.text(S("Name"), s.Name);
    DocumentJson::BuildRates(f, s);
    s.CurrencyID = f.int32(S("CurrencyID"), s.CurrencyID);
    s.PriceGroupNo = f.int32(S("PriceGroupNo"), s.PriceGroupNo);
    s.NDSTax = f.single(S("NDSTax"), s.NDSTax);
    s.RoundMode = f.byte(S("RoundMode"), s.RoundMode);
    s.Note = f.lines(S("Note"), s.Note);
    const QJsonArray items = f.array(S("Items"));
    for (int i = 0; i < items.size(); ++i) {
        JsonFields g(items.at(i), QStringLiteral("Items[%1]").arg(i));
        TzxfOrderSelectionItem *item = s.AddItem();
        // Item fields have fixed fallbacks rather than the item's values: an item without
        // "Checked" counts as checked, numbers fall back to zero and texts to empty.
        item->Checked = g.flag(S("Checked"), true);
        item->OrderNo = g.text(S("OrderNo"), {});
        item->PosNo = g.text(S("PosNo"), {});
        item->Width = g.single(S("Width"), 0);
        item->Height = g.single(S("Height"), 0);
        item->Count = g.int32(S("Count"), 0);
        item->PosName = g.text(S("PosName"), {});
        item->OrderFile = g.text(S("OrderFile"), {});
        g.finish();
    }
    f.finish();
    // A default-built selection is passed to RequireReadable alongside the selection that was just
    // filled.
    TzxfOrderSelection scratch;
    DocumentJson::RequireReadable(s, scratch);
}

} // namespace zxf
