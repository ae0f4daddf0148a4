/*
 * Rule checks used when fitting rows are chosen. One filters rows by the decades of chosen
 * property values in the catalog snapshot. One counts the steps of a ";" list. One tests a stulp
 * type against a bit mask.
 */
#include "FittingRules.h"

#include "catalog/CatalogSnapshot.h"

namespace zxf {

bool PropertiesAllow(const CatalogSnapshot &catalog, int propKey, const QStringList &properties,
                     int componentIndex)
{
    return !ForbiddenProperty(catalog, propKey, properties, componentIndex);
}

std::optional<int> ForbiddenProperty(const CatalogSnapshot &catalog, int propKey, const QStringList &properties,
                                     int componentIndex)
{
    if (!catalog.hasPropertyKey(propKey))
        return std::nullopt;
    const QString component = QString::number(componentIndex);
    for (const QString &line : properties) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // The text before "=" must equal the component number exactly: with component 1, the line
        // "12=5" is skipped.
        if (eq < 0 || QStringView(line).left(eq) != component)
            continue;
        bool ok = false;
        const int id = QStringView(line).mid(eq + 1).trimmed().toInt(&ok);
        if (!ok)
            continue; // not a property value: it names no decade
        if (catalog.hasProperty(propKey, id))
            continue;
        // Integer division drops the last digit, so ID 34 gives decade 30. The row then refuses 34
        // only when the catalog reports some value of the key in the range given by 30 and 40.
        const int decade = id / 10 * 10;
        if (catalog.hasPropertyInRange(propKey, decade, decade + 10))
            return id;
    }
    return std::nullopt;
}

int CountScaleSteps(const QString &scheme, double value)
{
    int count = 0;
    for (const QStringView entry : QStringView(scheme).split(QLatin1Char(';'))) {
        bool ok = false;
        const int step = entry.trimmed().toInt(&ok);
        if (ok && step <= value)
            ++count;
    }
    return count;
}

bool StulpTypeAllows(int stulpCondition, int stulpType)
{
    if (stulpCondition == 0 || (stulpCondition & 1) != 0)
        return true;
    // The bound keeps 1 << stulpType inside a positive int. For example, condition 4 allows type 2
    // and refuses type 1.
    if (stulpType < 0 || stulpType > 30)
        return false;
    return (stulpCondition & (1 << stulpType)) != 0;
}

} // namespace zxf
