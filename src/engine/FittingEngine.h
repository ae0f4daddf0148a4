#pragma once

#include "ArticleRequest.h"
#include "ArticleSelector.h"
#include "FittingExplanation.h"
#include "RebateParams.h"
#include "catalog/CatalogSnapshot.h"

#include <QString>
#include <cstdint>
#include <span>
#include <vector>

namespace zxf {

struct FittingContext;
struct ElementRow;
struct SetElementRow;
struct CompositePartRow;
class TzxfFlugel;
class TzxfFurnComp;
class TzxfFurnItem;

// Resolves a sash's fitting composition into article lines: walks the fitting sets of every
// chosen complect, keeps the elements whose installation conditions the sash meets, computes
// quantities and lengths, selects the articles, then adds strikers, covers and accessories.
// Every catalog inconsistency raises the message that names the complect and the element.
// When the context holds an explanation, every row walked is recorded there with the first
// condition it failed or what it gave.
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
        int sashNumber = 1; // in the position, for the explanation
        // What belongs to the article of each line, in the order of the lines (lines only
        // grow while the computation runs).
        std::vector<const CatalogSnapshot::ArticleLinks *> lineLinks;
    };
    // The names a set row's messages carry.
    struct RowNames
    {
        const QString &complect;
        const QString &element;
    };

    void AddComplectElements(Run &run, const QString &complectID, int componentIndex, int multiplier,
                             bool userHeightFixed) const;
    bool RowConditionsMet(Run &run, const SetElementRow &row, int componentIndex, const RowNames &names,
                          ExplainRecord *why) const;
    std::int32_t RowQuantity(const Run &run, const SetElementRow &row, const RowNames &names) const;
    void AddCompositeElements(Run &run, const QString &element, const ElementRow *parent,
                              std::span<const CompositePartRow> parts, const QString &complectID,
                              std::int32_t quantity, int componentIndex, std::int32_t sideNo) const;
    // A new record of the explanation for a row; only called while explaining.
    ExplainRecord &OpenRecord(const Run &run, ExplainPass pass, const QString &complect, const QString &source,
                              int rowKey, const QString &element) const;
    bool RefuseProperty(ExplainRecord *why, int propKey, int value) const;
    // What every article of a walk is asked with: the name for messages, the striker system,
    // the rebate, the profile width tested, the stulp type and the main complect's direction.
    ArticleRequest RequestFor(const Run &run, const QString &complectName, double profWidth) const;
    void AddStrikers(Run &run) const;
    void AddCovers(Run &run) const;
    void AddAccessories(Run &run) const;
    // A cover or accessory line: number pieces per piece of the line it belongs to.
    void AddPassLine(Run &run, const TzxfFurnItem &item, std::int32_t itemQuantity,
                     const CatalogSnapshot::ArticleLinks &links, const QString &article, std::int32_t number,
                     ExplainRecord *why) const;
    // Adds a line, or merges it into an equal one, remembering what belongs to its article.
    void AddLine(Run &run, const CatalogSnapshot::ArticleLinks &links, const QString &article,
                 const QString &complectID, const QString &trace, float length, const QString &note,
                 std::int32_t quantity, std::int32_t sideNo) const;
    CatalogSnapshot::ArticleLinks LinksOfLine(const Run &run, int i) const;
    void FinishItems(TzxfFurnComp &comp) const;
    const QString &ColorFor(const Run &run, int colorCondition) const;
    bool StrikerFitsSystem(const TzxfFurnComp &comp, const ElementRow *element, ExplainRecord *why) const;
    template <typename Row>
    bool PassRowApplies(const Row &row, const TzxfFurnItem &item, const Run &run, ExplainRecord *why) const;

    const FittingContext &m_context;
    const CatalogSnapshot &m_catalog;
    ArticleSelector m_selector;
    FittingExplanation *m_explain;
};

} // namespace zxf
