#pragma once

#include <QString>
#include <memory>

namespace zxf {

class CatalogSnapshot;
class TzxfOrder;

// An order on the demo catalog with one position of each kind the catalog supplies: a
// tilt-and-turn window (VA-DK-L), a trapezoid (VA-TRP-L), an arched window (VA-ARK-L), a stulp
// pair (VA-SHT-AKT-L + VA-SHT-PAS-R) and a door (PO-DV-L with its hinge, handle, lock,
// cylinder and closer sets), their fittings computed by the engine (the first article variant
// wherever there are several) and priced in roubles at the catalog's rates.
std::unique_ptr<TzxfOrder> BuildDemoOrder(const CatalogSnapshot &catalog);

// Builds the demo order and saves it into the folder as "Демо-1.zfo370"; returns the file's
// name. Raises zxf::Error when the order cannot be built or written.
QString SaveDemoOrder(const CatalogSnapshot &catalog, const QString &ordersDir);

// Saves the demo order into ordersDir and, into selectionDir, the selection "Демо-выборка"
// of all its positions (the door left unchecked) with the order file written as "%" + its
// name, so ordersDir must be the configuration's orders folder. Returns the selection file's
// name; raises zxf::Error when a file cannot be written.
QString SaveDemoSelection(const CatalogSnapshot &catalog, const QString &ordersDir, const QString &selectionDir);

} // namespace zxf
