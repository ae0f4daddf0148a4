/*
 * Gives checked access to the context's catalog and prices: an unset pointer throws an Error with
 * a user message instead of being dereferenced.
 */
#include "FittingContext.h"

#include "core/Error.h"

namespace zxf {

const CatalogSnapshot &FittingContext::catalog() const
{
    if (!Catalog)
        throw Error(QStringLiteral("Каталог фурнитуры не загружен!"));
    return *Catalog;
}

const PriceContext &FittingContext::prices() const
{
    if (!Prices)
        throw Error(QStringLiteral("Не заданы валюта и курсы для расчета цен!"));
    return *Prices;
}

} // namespace zxf
