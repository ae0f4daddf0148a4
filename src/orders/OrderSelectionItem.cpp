/*
 * Writes an order selection item to a SpecStream, reads it back and compares two items field by
 * field. The stream carries no field names, so LoadFromStream must read the fields in exactly the
 * sequence SaveToStream writes them.
 */
#include "OrderSelectionItem.h"

#include "core/SpecStream.h"

namespace zxf {

void TzxfOrderSelectionItem::SaveToStream(SpecStream &stream) const
{
    stream.writeBoolean(Checked);
    stream.writeString(OrderNo);
    stream.writeString(PosNo);
    stream.writeReal(Width);
    stream.writeReal(Height);
    stream.writeInt32(Count);
    stream.writeString(PosName);
    stream.writeString(OrderFile);
}

void TzxfOrderSelectionItem::LoadFromStream(SpecStream &stream)
{
    Checked = stream.readBoolean();
    OrderNo = stream.readString();
    PosNo = stream.readString();
    Width = stream.readSingle();
    Height = stream.readSingle();
    Count = stream.readInt32();
    PosName = stream.readString();
    OrderFile = stream.readString();
}

// Owner is left out, so items of different selections with the same stored fields count as the
// same. Width and Height compare exactly as floats.
bool TzxfOrderSelectionItem::SameContent(const TzxfOrderSelectionItem &other) const
{
    return Checked == other.Checked && OrderNo == other.OrderNo && PosNo == other.PosNo
        && Width == other.Width && Height == other.Height && Count == other.Count
        && PosName == other.PosName && OrderFile == other.OrderFile;
}

} // namespace zxf
