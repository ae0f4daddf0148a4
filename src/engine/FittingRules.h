#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace zxf {

class CatalogSnapshot;

// Whether a row with this property key is valid for the property values chosen for the
// component (lines "k=ID" whose k is componentIndex). Values are grouped by decades of their
// ID: a row that lists some values of a decade is valid only for those, a row that lists none
// of a decade is valid for all of them; a key without any FrnProp row allows everything.
bool PropertiesAllow(const CatalogSnapshot &catalog, int propKey, const QStringList &properties,
                     int componentIndex);
// The chosen property value that makes PropertiesAllow refuse the row; none when it allows it.
std::optional<int> ForbiddenProperty(const CatalogSnapshot &catalog, int propKey, const QStringList &properties,
                                     int componentIndex);

// The number of entries of a ";"-separated list of whole numbers that are not greater than
// value; entries that are not whole numbers are ignored.
int CountScaleSteps(const QString &scheme, double value);

// The stulp condition of a set row or composite part: 0 or bit value 1 fit every stulp type,
// otherwise the bit of the stulp type (value 2 to its power) must be set.
bool StulpTypeAllows(int stulpCondition, int stulpType);

} // namespace zxf
