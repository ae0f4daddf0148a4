#pragma once

#include "orders/MaterialList.h"

#include <QString>

namespace zxf {

class CatalogSnapshot;
class PriceContext;
class TzxfOrder;
class TzxfOrderSelection;

// The order or the selection an export writes.
class ExportSubject
{
public:
    explicit ExportSubject(const TzxfOrder &order) : m_order(&order) {}
    explicit ExportSubject(const TzxfOrderSelection &selection) : m_selection(&selection) {}

    bool isSelection() const { return m_selection != nullptr; }
    // The order's or the selection's number, which the dialogs propose as the request name
    // or the list of orders.
    QString number() const;
    // The merged material list of the checked positions: an order's in first-seen order and
    // unpriced, a selection's sorted by article code and priced in the given context. An
    // article missing from the catalog raises the lookup's message.
    TzxfMatList materials(const CatalogSnapshot &catalog, const PriceContext &prices) const;

private:
    const TzxfOrder *m_order = nullptr;
    const TzxfOrderSelection *m_selection = nullptr;
};

} // namespace zxf
