#pragma once

#include "catalog/CurrencyRates.h"

#include <optional>

namespace zxf {

// What prices are computed in: the current currency and the rate list. The firm settings
// hold one; the active order or selection window publishes its own currency and rates into
// it, so that every price computed while it is active is in that currency. The price
// lookups take the context explicitly; the program keeps the process-wide current one.
class PriceContext
{
public:
    PriceContext() = default;
    PriceContext(int currency, std::optional<CurrencyRates> rates)
        : m_currency(currency), m_rates(std::move(rates))
    {
    }

    // The current currency (`ID` of "Currency.DB").
    int currency() const { return m_currency; }
    void setCurrency(int currency) { m_currency = currency; }

    // The rate list; nullptr while none has been set (no order has published its rates).
    const CurrencyRates *rates() const { return m_rates ? &*m_rates : nullptr; }
    void setRates(CurrencyRates rates) { m_rates = std::move(rates); }
    void clearRates() { m_rates.reset(); }

    // The rate of the current currency as a four-decimal value: 0 without a rate list, -1
    // when the list lacks the currency (GetCurrencyRate).
    Money currentRate() const;
    // True when there is a rate list and it has the current currency.
    bool hasCurrentRate() const { return IndexOfCurrency(rates(), m_currency) >= 0; }

    // The process-wide context (a copy); setCurrent replaces it as a whole.
    static PriceContext current();
    static void setCurrent(PriceContext context);

private:
    int m_currency = 0;
    std::optional<CurrencyRates> m_rates;
};

} // namespace zxf
