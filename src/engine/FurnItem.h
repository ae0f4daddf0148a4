#pragma once

#include <QString>
#include <cstdint>

namespace zxf {

class TzxfFurnComp;

// One computed article line of a sash's fitting composition.
class TzxfFurnItem
{
public:
    QString Article;          // Catalog ID
    float Length = 0;         // mm for articles cut to length, else 0
    std::int32_t Quantity = 0;
    QString Trace;            // how the line arose; kept only with separate lines
    QString Note;
    std::int32_t SideNo = 0;
    std::int32_t Reserved1 = 0;
    std::int32_t Reserved2 = 0;
    std::int32_t Reserved3 = 0;
    QString ComplectID;
    TzxfFurnComp *Owner = nullptr; // not owned

    friend bool operator==(const TzxfFurnItem &a, const TzxfFurnItem &b)
    {
        return a.Article == b.Article && a.Length == b.Length && a.Quantity == b.Quantity
            && a.Trace == b.Trace && a.Note == b.Note && a.SideNo == b.SideNo
            && a.Reserved1 == b.Reserved1 && a.Reserved2 == b.Reserved2
            && a.Reserved3 == b.Reserved3 && a.ComplectID == b.ComplectID;
    }
};

} // namespace zxf
