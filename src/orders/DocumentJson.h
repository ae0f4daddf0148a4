#pragma once

#include "JsonFields.h"

#include <QByteArray>
#include <QString>

namespace zxf {

class JsonWriter;
class OrderDocument;

// The parts of the JSON form that orders and selections share: the head of the file
// ("FileSignature" to "Reserved3", in file order) and the rate snapshot "Currencies" (a list
// of {"ID", "Rate"}).
class DocumentJson
{
public:
    static void DumpHead(JsonWriter &writer, const OrderDocument &document);
    static void DumpRates(JsonWriter &writer, const OrderDocument &document);

    // The fields of the document's top object; raises zxf::Error for text that is no JSON
    // object.
    static JsonFields Open(const QByteArray &json);
    // Takes the head's fields; the version is not taken (a built file always has the current
    // one).
    static void BuildHead(JsonFields &fields, OrderDocument &document);
    static void BuildRates(JsonFields &fields, OrderDocument &document);
    // Raises with the file reader's reason when the file written from the built document
    // would be refused on reading: a build meets every limit of the reader (list lengths,
    // contour values). scratch is an empty document of the same kind.
    static void RequireReadable(const OrderDocument &built, OrderDocument &scratch);
};

} // namespace zxf
