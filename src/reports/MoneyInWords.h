#pragma once

#include "catalog/CatalogLookups.h"
#include "core/Money.h"

#include <QString>

namespace zxf {

// An amount written out in Russian words for printed documents: "Одна тысяча двести рублей
// 50 копеек". The whole part is written in words with the currency unit in its grammatical
// form (the units in the currency's gender, thousands feminine, larger groups masculine); the
// fraction follows as digits (as many as the currency has, leading zeros kept) with the
// fractional unit. The sign is left out. Amounts above 999 999 999 999 999.9999 give an empty
// text.
QString MoneyInWords(Money amount, const CurrencyWords &words);

} // namespace zxf
