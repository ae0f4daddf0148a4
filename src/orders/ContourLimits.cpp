/*
 * Checks every arc side of both sashes of a position, requiring its radii and centre to lie inside
 * the signed 32-bit coordinate range. At the first value outside it raises zxf::Error naming the
 * position, the sash and the 1-based side. Sides whose Radius1 is zero are skipped as straight.
 */
#include "ContourLimits.h"

#include "core/Error.h"
#include "engine/Construction.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace zxf {

namespace {

bool isCoordinate(double value)
{
    return value >= double(std::numeric_limits<std::int32_t>::min())
           && value <= double(std::numeric_limits<std::int32_t>::max());
}

QString number(double value)
{
    // Ten significant digits keep large values in full; for example, 3e9 prints as 3000000000
    // rather than 3e+09.
    return QString::number(value, 'g', 10);
}

void checkSash(const TzxfConstruction &position, const TzxfFlugel &sash, int sashNo)
{
    for (int i = 0; i < sash.SideCount(); ++i) {
        const TzxfLine &side = *sash.Sides[std::size_t(i)];
        if (side.Radius1 == 0)
            continue;
        QString problem;
        // The radii are checked before the centre, so a side reports only its first problem.
        if (!isCoordinate(side.Radius1) || !isCoordinate(side.Radius2))
            problem = QStringLiteral("радиусы дуги %1 и %2").arg(number(side.Radius1), number(side.Radius2));
        else if (!isCoordinate(side.Centre.x) || !isCoordinate(side.Centre.y))
            problem = QStringLiteral("центр дуги (%1; %2)").arg(number(side.Centre.x), number(side.Centre.y));
        if (!problem.isEmpty())
            throw Error(QStringLiteral("Позиция %1, створка %2, сторона %3: %4 вне диапазона координат контура")
                            .arg(position.PosNo)
                            .arg(sashNo)
                            .arg(i + 1)
                            .arg(problem));
    }
}

} // namespace

void CheckContourLimits(const TzxfConstruction &position)
{
    checkSash(position, *position.Sash1, 1);
    checkSash(position, *position.Sash2, 2);
}

} // namespace zxf
