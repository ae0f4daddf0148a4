#include "SelectionJson.h"

#include "JsonFields.h"
#include "JsonWriter.h"
#include "OrderSelection.h"
#include "core/Error.h"

#include <QJsonDocument>
#include <QJsonParseError>

namespace zxf {

namespace {

QString S(const char *text) { return QString::fromLatin1(text); }

} // namespace

QByteArray SelectionJson::Dump(const TzxfOrderSelection &s)
{
    JsonWriter w;
    w.beginObject();
    w.key(S("FileSignature")), w.value(s.FileSignature);
    w.key(S("FileVersion")), w.value(s.FileVersion);
    w.key(S("Reserved1")), w.value(s.Reserved1);
    w.key(S("Reserved2")), w.value(s.Reserved2);
    w.key(S("TimeStamp1")), w.real(s.TimeStamp1.days());
    w.key(S("TimeStamp2")), w.real(s.TimeStamp2.days());
    w.key(S("Reserved3")), w.value(s.Reserved3);
    w.key(S("SelectionNo")), w.value(s.SelectionNo);
    w.key(S("RegDate")), w.real(s.RegDate.days());
    w.key(S("Name")), w.value(s.Name);
    w.key(S("Currencies")), w.beginArray();
    for (const TzxfCurrencyItem &rate : s.Currencies) {
        w.beginObject();
        w.key(S("ID")), w.value(rate.ID);
        w.key(S("Rate")), w.single(rate.Rate);
        w.endObject();
    }
    w.endArray();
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
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    if (doc.isNull())
        throw Error(QStringLiteral("JSON: %1 at offset %2").arg(error.errorString()).arg(error.offset));
    if (!doc.isObject())
        JsonFields::fail(QString(), QStringLiteral("an object was expected"));
    JsonFields f(doc.object(), QString());
    if (f.text(S("FileSignature"), s.FileSignature) != TzxfOrderSelection::DefaultSignature)
        JsonFields::fail(S("FileSignature"), QStringLiteral("a selection file is signed \"%1\"")
                                                 .arg(TzxfOrderSelection::DefaultSignature));
    f.text(S("FileVersion"), {}); // a built file always has the current version
    s.Reserved1 = f.int32(S("Reserved1"), s.Reserved1);
    s.Reserved2 = f.int32(S("Reserved2"), s.Reserved2);
    s.TimeStamp1 = DateTime(f.real(S("TimeStamp1"), s.TimeStamp1.days()));
    s.TimeStamp2 = DateTime(f.real(S("TimeStamp2"), s.TimeStamp2.days()));
    s.Reserved3 = f.int32(S("Reserved3"), s.Reserved3);
    s.SelectionNo = f.text(S("SelectionNo"), s.SelectionNo);
    s.RegDate = DateTime(f.real(S("RegDate"), s.RegDate.days()));
    s.Name = f.text(S("Name"), s.Name);
    const QJsonArray rates = f.array(S("Currencies"));
    for (int i = 0; i < rates.size(); ++i) {
        JsonFields r(rates.at(i), QStringLiteral("Currencies[%1]").arg(i));
        TzxfCurrencyItem &rate = s.Currencies.emplace_back();
        rate.ID = r.int32(S("ID"), 0);
        rate.Rate = r.single(S("Rate"), 0);
        r.finish();
    }
    s.CurrencyID = f.int32(S("CurrencyID"), s.CurrencyID);
    s.PriceGroupNo = f.int32(S("PriceGroupNo"), s.PriceGroupNo);
    s.NDSTax = f.single(S("NDSTax"), s.NDSTax);
    s.RoundMode = f.byte(S("RoundMode"), s.RoundMode);
    s.Note = f.lines(S("Note"), s.Note);
    const QJsonArray items = f.array(S("Items"));
    for (int i = 0; i < items.size(); ++i) {
        JsonFields g(items.at(i), QStringLiteral("Items[%1]").arg(i));
        TzxfOrderSelectionItem *item = s.AddItem();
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
}

} // namespace zxf
