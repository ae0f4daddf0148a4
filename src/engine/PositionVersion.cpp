/*
 * Turns a day.month.year version text into the integer key that position record versions are
 * compared by.
 */
#include "PositionVersion.h"

#include "core/Error.h"

#include <QStringList>

namespace zxf {

int VersionKey(const QString &version)
{
    const QStringList parts = version.split(QLatin1Char('.'));
    if (parts.size() != 3)
        throw Error(QStringLiteral("Неверный формат версии файла [%1]!").arg(version));
    int values[3] = {};
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        values[i] = parts.at(i).trimmed().toInt(&ok);
        if (!ok)
            throw Error(QStringLiteral("Неверный формат версии файла [%1]!").arg(version));
    }
    // Example: "23.07.2019" gives 2019 x 365 + 7 x 31 + 23 = 737175.
    return values[2] * 365 + values[1] * 31 + values[0];
}

} // namespace zxf
