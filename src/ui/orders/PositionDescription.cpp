/*
 * Builds the text lines describing a position: seven header lines with catalog names for its
 * systems, colour, rebate, backsets, stulp and opening type, then the complect lines for the first
 * sash and, when HasTwoSashes is true, for the second. Sash1 and Sash2 must both exist, because
 * the backset line reads both.
 */
#include "ui/orders/PositionDescription.h"

#include "catalog/CatalogLookups.h"
#include "engine/Construction.h"

namespace zxf {

namespace {

// A sash without a composition adds no lines; number only labels the sash heading.
void addSashLines(const CatalogSnapshot &catalog, const TzxfFlugel &sash, int number, QStringList &lines)
{
    const TzxfFurnComp *set = sash.Composition.get();
    if (!set)
        return;
    lines << QStringLiteral("Створка %1: %2").arg(number).arg(GetComplectName(catalog, set->Complect));
    // Pairs each title with the complect key it labels; empty keys are skipped, so only complects
    // that are set appear.
    const std::pair<const char *, const QString *> parts[] = {
        {"Петли", &set->Hinges},     {"Ручка", &set->Handle},    {"Замок", &set->Lock},
        {"Цилиндр", &set->Cylinder}, {"Доводчик", &set->Closer}, {"Шпингалеты", &set->Latches}};
    for (const auto &[title, complect] : parts)
        if (!complect->isEmpty())
            lines << QStringLiteral("  %1: %2").arg(QString::fromUtf8(title), GetComplectName(catalog, *complect));
    // Extra complects follow in their stored order, one line each.
    for (const QString &extra : set->ExtraComplects)
        lines << QStringLiteral("  Доп. комплект: %1").arg(GetComplectName(catalog, extra));
}

} // namespace

QStringList PositionDescription(const CatalogSnapshot &catalog, const TzxfConstruction &position)
{
    QStringList lines{
        QStringLiteral("Фурнитура: %1").arg(GetSystemName(catalog, position.FurnSys)),
        QStringLiteral("Профиль: %1").arg(GetSystemName(catalog, position.ProfSys)),
        QStringLiteral("Цвет: %1").arg(GetColorName(catalog, position.FurnColor)),
        QStringLiteral("Фальц: %1").arg(GetFalzName(catalog, position.FalzCode)),
        QStringLiteral("Дорнмасс (ств 1 / ств 2): %1 / %2")
            .arg(GetDornName(catalog, position.Sash1->DornCode), GetDornName(catalog, position.Sash2->DornCode)),
        QStringLiteral("Тип штульпа: %1").arg(GetStulpName(catalog, position.StulpCode)),
        QStringLiteral("Тип створки: %1").arg(GetOpenTypeName(catalog, position.OpenTypeCode)),
    };
    addSashLines(catalog, *position.Sash1, 1, lines);
    if (position.HasTwoSashes())
        addSashLines(catalog, *position.Sash2, 2, lines);
    return lines;
}

} // namespace zxf
