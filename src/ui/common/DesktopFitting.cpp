/*
 * Builds fitting contexts from the current catalog snapshot and price context, loads the catalog
 * from the data module, turns the snapshot's currency rates into order items, and publishes an
 * order document's currency, rates and VAT rate as the current price context.
 */
#include "ui/common/DesktopFitting.h"

#include "catalog/CatalogSnapshot.h"
#include "catalog/CurrencyRates.h"
#include "catalog/DM.h"
#include "config/Setup.h"
#include "orders/Order.h"
#include "ui/catalog/GuiArticleChooser.h"

namespace zxf {

DesktopFitting::DesktopFitting(const TzxfOrder *order)
    : m_catalog(CatalogSnapshot::current())
    , m_prices(PriceContext::current())
{
    // The context holds raw pointers to this object's own members, which is why the object cannot
    // be copied.
    m_context.Catalog = m_catalog.get();
    m_context.Prices = &m_prices;
    m_context.Chooser = GuiArticleChooser();
    m_context.SeparateLines = SetupExists() && Setup().DebugMode;
    // A null order leaves the context's colours unchanged.
    if (order) {
        m_context.InnerColor = order->InnerProfColor;
        m_context.OuterColor = order->OuterProfColor;
    }
}

void LoadDesktopCatalog()
{
    if (TDM *dm = DM())
        CatalogSnapshot::reload(dm->T_Catalog->database());
}

std::vector<TzxfCurrencyItem> CurrentCurrencyItems()
{
    std::vector<TzxfCurrencyItem> items;
    const auto catalog = CatalogSnapshot::current();
    if (!catalog)
        return items;
    CurrencyRates rates;
    LoadCurrencyRates(*catalog, rates);
    for (const auto &rate : rates.entries())
        items.push_back({rate.ID, float(rate.Rate)});
    return items;
}

void PublishPriceContext(const OrderDocument &document)
{
    CurrencyRates rates;
    for (const TzxfCurrencyItem &item : document.Currencies)
        rates.append(item.ID, item.Rate);
    PriceContext::setCurrent(PriceContext(document.CurrencyID, std::move(rates)));
    // The VAT rate is stored only when a setup exists.
    if (SetupExists())
        Setup().ActiveNDSTax = document.NDSTax;
}

} // namespace zxf
