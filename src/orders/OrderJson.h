#pragma once

#include <QByteArray>

namespace zxf {

class TzxfOrder;

// The JSON form of an order file: every value in file order, keys named as the fields.
// Money is text with four decimals, dates and reals are numbers, lists of lines are lists
// of strings. The header carries "LegacyText1" and "LegacyText2" (empty unless the file
// predates the four codes) but not the in-memory "Material".
class OrderJson
{
public:
    static QByteArray Dump(const TzxfOrder &order);
    // Fills a new order from such a document; raises zxf::Error naming the bad field. Fields
    // left out keep the values of a new order; unknown fields are refused.
    static void Build(const QByteArray &json, TzxfOrder &order);
};

} // namespace zxf
