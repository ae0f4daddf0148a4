/*
 * Fills a rate list from the catalog snapshot's currency rows and looks up rates by currency ID
 * with a linear scan that stops at the first match. ConvertPrice checks the ID with
 * IndexOfCurrency before taking the rate, so GetCurrencyRate's -1 for a missing ID never reaches
 * its arithmetic.
 */
#include "catalog/CurrencyRates.h"

#include "catalog/CatalogSnapshot.h"
#include "core/Error.h"

namespace zxf {

void LoadCurrencyRates(const CatalogSnapshot &catalog, CurrencyRates &list)
{
    list.clear();
    for (const CurrencyRow &row : catalog.currencies())
        list.append(row.ID, row.Value);
}

double GetCurrencyRate(const CurrencyRates *list, int id)
{
    // A missing list and a missing ID return different values (0 and -1).
    if (!list)
        return 0;
    const int index = IndexOfCurrency(list, id);
    return index < 0 ? -1 : list->entries().at(index).Rate;
}

int IndexOfCurrency(const CurrencyRates *list, int id)
{
    if (!list)
        return -1;
    const auto &entries = list->entries();
    for (qsizetype i = 0; i < entries.size(); ++i)
        if (entries.at(i).ID == id)
            return static_cast<int>(i);
    return -1;
}

Money ConvertPrice(const CurrencyRates *rates, int fromCurrency, Money currentRate, Money price)
{
    if (currentRate == Money())
        throw Error(QStringLiteral("Значение текущей валюты = 0!"));
    if (IndexOfCurrency(rates, fromCurrency) < 0)
        throw Error(QStringLiteral("Курс валюты [%1] не найден в списке курсов!").arg(fromCurrency));
    const double rate = GetCurrencyRate(rates, fromCurrency);
    // For example, price 100 with rate 2.5 and current rate 5 gives 100 × 2.5 / 5 = 50.
    return Money::fromDouble(price.toDouble() * rate / currentRate.toDouble());
}

} // namespace zxf
