/*
 * Dispatches to whichever of the order or the selection the subject was built from; each
 * constructor sets exactly one of the two pointers.
 */
#include "exports/ExportSubject.h"

#include "orders/Order.h"
#include "orders/OrderSelection.h"

namespace zxf {

QString ExportSubject::number() const
{
    return m_selection ? m_selection->SelectionNo : m_order->OrderNo;
}

TzxfMatList ExportSubject::materials(const CatalogSnapshot &catalog, const PriceContext &prices) const
{
    TzxfMatList list;
    if (m_selection)
        m_selection->CollectMaterials(&list, catalog, prices);
    else
        m_order->CollectMaterials(&list);
    return list;
}

} // namespace zxf
