#pragma once

#include <QString>

namespace zxf {

class OrderRegistry;

// A registry as a small plant keeps it: `count` orders of a few dozen customers and sites over
// some months, each a plain order file in the orders folder ("2026-001.zfo370", ...) with its
// positions priced, registered as its window would register it. Returns the number registered;
// raises zxf::Error when a file cannot be written.
int FillDemoRegistry(OrderRegistry &registry, const QString &ordersDir, int count = 36);

} // namespace zxf
