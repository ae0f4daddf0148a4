/*
 * Writes and reads a material-list line as seven values; LoadFromStream must read them in exactly
 * the order SaveToStream writes them, or every later field shifts.
 */
#include "MatListItem.h"

#include "core/SpecStream.h"

namespace zxf {

void TzxfMatListItem::SaveToStream(SpecStream &stream) const
{
    stream.writeString(Code);
    stream.writeReal(Quantity);
    stream.writeMoney(Sum);
    stream.writeReal(Reserved4);
    stream.writeMoney(Reserved5);
    stream.writeMoney(Price);
    stream.writeMoney(Cost);
}

void TzxfMatListItem::LoadFromStream(SpecStream &stream)
{
    Code = stream.readString();
    Quantity = stream.readSingle();
    Sum = stream.readMoney();
    Reserved4 = stream.readSingle();
    Reserved5 = stream.readMoney();
    Price = stream.readMoney();
    Cost = stream.readMoney();
}

} // namespace zxf
