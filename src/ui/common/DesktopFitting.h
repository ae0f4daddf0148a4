#pragma once

#include "catalog/PriceContext.h"
#include "engine/FittingContext.h"
#include "orders/CurrencyItem.h"

#include <memory>
#include <vector>

namespace zxf {

class CatalogSnapshot;
class OrderDocument;
class TzxfOrder;

// What a fitting computation of the desktop program runs on: the run's catalog snapshot, the
// prices in the currency the active order published, the choice window as article chooser,
// separate lines with their trace while "Режим отладки" is on, and the order's profile
// colours. The object keeps the snapshot and the price context alive while it is used.
class DesktopFitting
{
public:
    explicit DesktopFitting(const TzxfOrder *order = nullptr);
    DesktopFitting(const DesktopFitting &) = delete;
    DesktopFitting &operator=(const DesktopFitting &) = delete;

    const FittingContext &context() const { return m_context; }
    FittingContext &context() { return m_context; }
    const CatalogSnapshot &catalog() const { return *m_catalog; }

private:
    std::shared_ptr<const CatalogSnapshot> m_catalog;
    PriceContext m_prices;
    FittingContext m_context;
};

// Reads the catalog of the open data module into the run's snapshot (at start, and after the
// catalog windows changed it). A failure is raised; the previous snapshot then stays.
void LoadDesktopCatalog();

// The rates of "Currency.DB" in the run's snapshot, in table order, as a new order or
// selection takes them; empty without a catalog.
std::vector<TzxfCurrencyItem> CurrentCurrencyItems();
// Makes the document's currency, rates and VAT rate those of every price computed from now on
// (the active order or selection window does this).
void PublishPriceContext(const OrderDocument &document);

} // namespace zxf
