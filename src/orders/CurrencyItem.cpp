/*
 * Writes one rate snapshot entry as its ID and then its rate, and reads the two back in that
 * order.
 */
#include "CurrencyItem.h"

#include "core/SpecStream.h"

namespace zxf {

void TzxfCurrencyItem::SaveToStream(SpecStream &stream) const
{
    stream.writeInt32(ID);
    stream.writeReal(Rate);
}

void TzxfCurrencyItem::LoadFromStream(SpecStream &stream)
{
    ID = stream.readInt32();
    Rate = stream.readSingle();
}

} // namespace zxf
