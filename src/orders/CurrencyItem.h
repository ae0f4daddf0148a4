#pragma once

#include <cstdint>

namespace zxf {

class SpecStream;

// One exchange rate of an order's or selection's own rate snapshot.
class TzxfCurrencyItem
{
public:
    std::int32_t ID = 0; // "Currency.DB" ID
    float Rate = 0;      // the currency's Value when the snapshot was taken

    void SaveToStream(SpecStream &stream) const;
    void LoadFromStream(SpecStream &stream);

    friend bool operator==(const TzxfCurrencyItem &, const TzxfCurrencyItem &) = default;
};

} // namespace zxf
