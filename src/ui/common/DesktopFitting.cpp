#include "ui/common/DesktopFitting.h"

#include "catalog/CatalogSnapshot.h"
#include "catalog/DM.h"
#include "config/Setup.h"
#include "orders/Order.h"
#include "ui/catalog/GuiArticleChooser.h"

namespace zxf {

DesktopFitting::DesktopFitting(const TzxfOrder *order)
    : m_catalog(CatalogSnapshot::current())
    , m_prices(PriceContext::current())
{
    m_context.Catalog = m_catalog.get();
    m_context.Prices = &m_prices;
    m_context.Chooser = GuiArticleChooser();
    m_context.SeparateLines = SetupExists() && Setup().DebugMode;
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

} // namespace zxf
