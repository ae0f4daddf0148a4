#pragma once

#include "core/Money.h"

#include <QList>

namespace zxf {

class CatalogSnapshot;

// A list of exchange rates: pairs of a currency ID ("Currency.DB" `ID`) and its rate, in the
// order of the currency table when it was loaded. Orders and selections keep one as their own
// snapshot of the rates; the price context holds the one prices are computed with.
class CurrencyRates
{
public:
    struct Entry
    {
        int ID = 0;
        double Rate = 0; // four decimals
        friend bool operator==(const Entry &, const Entry &) = default;
    };

    CurrencyRates() = default;
    CurrencyRates(std::initializer_list<Entry> entries) : m_entries(entries) {}

    const QList<Entry> &entries() const { return m_entries; }
    QList<Entry> &entries() { return m_entries; }
    qsizetype size() const { return m_entries.size(); }
    bool isEmpty() const { return m_entries.isEmpty(); }
    void clear() { m_entries.clear(); }
    void append(int id, double rate) { m_entries.append({id, rate}); }

    friend bool operator==(const CurrencyRates &, const CurrencyRates &) = default;

private:
    QList<Entry> m_entries;
};

// Empties the list and gives it one entry (`ID`, `Value`) per row of "Currency.DB", in table order.
void LoadCurrencyRates(const CatalogSnapshot &catalog, CurrencyRates &list);

// The rate of the first entry with that ID; 0 when there is no list, -1 when the ID is missing.
double GetCurrencyRate(const CurrencyRates *list, int id);

// Index of the first entry with that ID; -1 when it is missing or there is no list.
int IndexOfCurrency(const CurrencyRates *list, int id);

// price x rate(fromCurrency) / currentRate, rounded to four decimals, with the rate taken from
// `rates`. Raises "Значение текущей валюты = 0!" for a zero current rate, and
// "Курс валюты [%d] не найден в списке курсов!" when fromCurrency has no rate (a missing rate
// would otherwise turn the price negative).
Money ConvertPrice(const CurrencyRates *rates, int fromCurrency, Money currentRate, Money price);

} // namespace zxf
