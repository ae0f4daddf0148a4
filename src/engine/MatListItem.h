#pragma once

#include "core/Money.h"

#include <QString>

namespace zxf {

class SpecStream;

// One line of a material list: an article, its amount (pieces or running metres) and its
// prices.
class TzxfMatListItem
{
public:
    QString Code;       // Catalog ID
    float Quantity = 0; // pieces, or metres for articles with a length
    Money Sum;          // in a sash's list the unit price
    float Reserved4 = 0;
    Money Reserved5;
    Money Price;        // unit price
    Money Cost;         // Quantity x Price, rounded

    void SaveToStream(SpecStream &stream) const;
    void LoadFromStream(SpecStream &stream);

    friend bool operator==(const TzxfMatListItem &a, const TzxfMatListItem &b)
    {
        return a.Code == b.Code && a.Quantity == b.Quantity && a.Sum == b.Sum
            && a.Reserved4 == b.Reserved4 && a.Reserved5 == b.Reserved5 && a.Price == b.Price
            && a.Cost == b.Cost;
    }
};

} // namespace zxf
