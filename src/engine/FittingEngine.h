#pragma once

#include "ArticleSelector.h"
#include "RebateParams.h"

#include <QString>
#include <cstdint>

namespace zxf {

class CatalogSnapshot;
struct FittingContext;
struct ElementRow;
struct SetElementRow;
class TzxfFlugel;
class TzxfFurnComp;

// Resolves a sash's fitting composition into article lines: walks the fitting sets of every
// chosen complect, keeps the elements whose installation conditions the sash meets, computes
// quantities and lengths, selects the articles, then adds strikers, covers and accessories.
// Every catalog inconsistency raises the message that names the complect and the element.
class TzxfFittingEngine
{
public:
    explicit TzxfFittingEngine(const FittingContext &context);

    // False for a null composition; true after a full computation. The composition's lines
    // must be empty when it is called.
    bool CalculateComposition(TzxfFurnComp *comp) const;
    // Images, screen colours and the roles of the sash's sides from the chosen complects.
    void ApplySideRoles(TzxfFurnComp &comp) const;
    // Whether the complect's side rows fit every side of the sash (the fitting dialog offers
    // only complects that do).
    bool ComplectFitsSash(const TzxfFlugel &sash, const QString &complectID) const;

private:
    // The values one computation shares between its complects and passes.
    struct Run
    {
        Run(TzxfFurnComp &c, TzxfFlugel &s) : comp(c), sash(s) {}

        TzxfFurnComp &comp;
        TzxfFlugel &sash;
        TzxfFlugel *partner = nullptr;
        RebateParams rebate;
        QString coverColor;
        QString innerColor;
        QString outerColor;
        double profWidth = 100;
        std::int32_t stulpType = 0;
        std::int32_t direct = 0;
        std::int32_t width = 0;  // rebate in centimetres, as the set conditions expect
        std::int32_t height = 0;
        std::int32_t rebateWidthMm = 0;
        std::int32_t rebateHeightMm = 0;
    };
    // The names a set row's messages carry.
    struct RowNames
    {
        const QString &complect;
        const QString &element;
    };

    void AddComplectElements(Run &run, const QString &complectID, int componentIndex, int multiplier,
                             bool userHeightFixed) const;
    bool RowConditionsMet(Run &run, const SetElementRow &row, int componentIndex, const RowNames &names) const;
    std::int32_t RowQuantity(const Run &run, const SetElementRow &row, const RowNames &names) const;
    void AddCompositeElements(Run &run, const QString &element, const QString &complectID,
                              std::int32_t quantity, int componentIndex, std::int32_t sideNo) const;
    void AddStrikers(Run &run) const;
    void AddCovers(Run &run) const;
    void AddAccessories(Run &run) const;
    void FinishItems(TzxfFurnComp &comp) const;
    QString ColorFor(const Run &run, int colorCondition) const;
    bool StrikerFitsSystem(const TzxfFurnComp &comp, const ElementRow *element) const;

    const FittingContext &m_context;
    const CatalogSnapshot &m_catalog;
    ArticleSelector m_selector;
};

} // namespace zxf
