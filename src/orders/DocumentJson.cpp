/*
 * Writes and reads the head and the rate snapshot that orders and selections share, through
 * JsonWriter on the way out and JsonFields on the way in. Open yields the top fields that
 * BuildHead and BuildRates read from. RequireReadable checks a built document by passing it
 * through the binary file form.
 */
#include "DocumentJson.h"

#include "JsonWriter.h"
#include "OrderDocument.h"
#include "VersionPolicy.h"
#include "core/Error.h"

#include <QJsonDocument>
#include <QJsonParseError>

namespace zxf {

namespace {

QString S(const char *text) { return QString::fromLatin1(text); }

} // namespace

void DocumentJson::DumpHead(JsonWriter &w, const OrderDocument &d)
{
    // Each key and its value are written together, in file order.
    w.key(S("FileSignature")), w.value(d.FileSignature);
    w.key(S("FileVersion")), w.value(d.FileVersion);
    w.key(S("Reserved1")), w.value(d.Reserved1);
    w.key(S("Reserved2")), w.value(d.Reserved2);
    w.key(S("TimeStamp1")), w.real(d.TimeStamp1.days());
    w.key(S("TimeStamp2")), w.real(d.TimeStamp2.days());
    w.key(S("Reserved3")), w.value(d.Reserved3);
}

void DocumentJson::DumpRates(JsonWriter &w, const OrderDocument &d)
{
    w.key(S("Currencies")), w.beginArray();
    for (const TzxfCurrencyItem &rate : d.Currencies) {
        w.beginObject();
        w.key(S("ID")), w.value(rate.ID);
        w.key(S("Rate")), w.single(rate.Rate);
        w.endObject();
    }
    w.endArray();
}

JsonFields DocumentJson::Open(const QByteArray &json)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    if (doc.isNull())
        throw Error(QStringLiteral("JSON: %1 at offset %2").arg(error.errorString()).arg(error.offset));
    // Valid JSON that is an array or a scalar fails with the empty path, which is reported as
    // "document".
    if (!doc.isObject())
        JsonFields::fail(QString(), QStringLiteral("an object was expected"));
    return JsonFields(doc.object(), QString());
}

void DocumentJson::BuildHead(JsonFields &f, OrderDocument &d)
{
    // Each fallback is the document's present value, so a missing field leaves that value
    // unchanged.
    d.FileSignature = f.text(S("FileSignature"), d.FileSignature);
    // The version is read only to check that it is a string and to mark it used, so finish does
    // not reject it; its value is dropped.
    f.text(S("FileVersion"), {});
    d.Reserved1 = f.int32(S("Reserved1"), d.Reserved1);
    d.Reserved2 = f.int32(S("Reserved2"), d.Reserved2);
    d.TimeStamp1 = DateTime(f.real(S("TimeStamp1"), d.TimeStamp1.days()));
    d.TimeStamp2 = DateTime(f.real(S("TimeStamp2"), d.TimeStamp2.days()));
    d.Reserved3 = f.int32(S("Reserved3"), d.Reserved3);
}

void DocumentJson::BuildRates(JsonFields &f, OrderDocument &d)
{
    // A missing list appends nothing, and entries are added after whatever Currencies already
    // holds.
    const QJsonArray rates = f.array(S("Currencies"));
    for (int i = 0; i < rates.size(); ++i) {
        JsonFields r(rates.at(i), QStringLiteral("Currencies[%1]").arg(i));
        TzxfCurrencyItem &rate = d.Currencies.emplace_back();
        rate.ID = r.int32(S("ID"), 0);
        rate.Rate = r.single(S("Rate"), 0);
        // Rejects unknown keys inside each rate entry and names them by path, e.g.
        // "Currencies[1].Code".
        r.finish();
    }
}

void DocumentJson::RequireReadable(const OrderDocument &built, OrderDocument &scratch)
{
    FixedVersionPolicy policy(false);
    // The built document is saved to bytes and loaded back into scratch; the reader's refusal
    // message becomes the error.
    const FileLoadResult result = scratch.LoadFromBytes(built.SaveToBytes(), policy);
    if (!result.ok())
        throw Error(QStringLiteral("JSON: %1").arg(result.message));
}

} // namespace zxf
