#pragma once

#include <QString>
#include <cstdint>

namespace zxf {

class SpecStream;
class TzxfOrderSelection;

// A reference to one position of one order file.
class TzxfOrderSelectionItem
{
public:
    explicit TzxfOrderSelectionItem(TzxfOrderSelection *owner = nullptr) : Owner(owner) {}

    bool Checked = true;
    QString OrderNo;
    QString PosNo;
    float Width = 0;  // mm, when the position was added
    float Height = 0; // mm
    std::int32_t Count = 0;
    QString PosName;
    QString OrderFile; // "%" stands for the orders folder
    TzxfOrderSelection *Owner = nullptr; // not owned

    void SaveToStream(SpecStream &stream) const;
    void LoadFromStream(SpecStream &stream);

    // Every stored field equal.
    bool SameContent(const TzxfOrderSelectionItem &other) const;
};

} // namespace zxf
