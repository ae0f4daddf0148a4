#pragma once

#include <QByteArray>

namespace zxf {

class TzxfOrderSelection;

// The JSON form of a selection file: every value in file order, keys named as the fields,
// the items under "Items".
class SelectionJson
{
public:
    static QByteArray Dump(const TzxfOrderSelection &selection);
    // Fills a new selection from such a document; raises zxf::Error naming the bad field.
    static void Build(const QByteArray &json, TzxfOrderSelection &selection);
};

} // namespace zxf
