#pragma once

#include <QString>

namespace zxf {

// The last program version for which the user asked not to be offered the update again: the
// string value "IGNOR_VER" under the program's configuration key of the user store.
inline const QString IgnoredVersionValue = QStringLiteral("IGNOR_VER");

// Empty when none is stored (or the store cannot be read).
QString ReadIgnoredVersion(const QString &configPath);
// Creates the key when missing; raises zxf::Error when the store cannot be written.
void WriteIgnoredVersion(const QString &configPath, const QString &version);

} // namespace zxf
