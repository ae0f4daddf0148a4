#pragma once

#include <QString>

namespace zxf {

// Order files as the registry and the selections store them: "%" followed by the path below
// the orders folder, or the full path of a file elsewhere.
QString EncodeOrderFile(const QString &ordersDir, const QString &fileName);
// The stored name as a path on this system. Names written on a case-insensitive system (or
// upper-cased when stored) are matched part by part without regard to letter case when the
// literal path does not exist. A stored name is outside input (a shared registry, a selection
// file): one that leads out of the orders folder ("%..\..", a full path elsewhere, a link
// to a file elsewhere) is refused with zxf::Error.
QString ResolveOrderFile(const QString &ordersDir, const QString &stored);

} // namespace zxf
