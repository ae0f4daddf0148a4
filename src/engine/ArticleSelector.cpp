/*
 * Picks one catalog article for a fitting element. SelectVariant builds an ArticleFilter from the
 * element row and the request, collects the matching variants, retries with the colourless
 * conditions when the coloured ones find nothing, and hands several survivors to the chooser.
 * SelectElementArticle runs the same step over the catalog's variant rows for the element ID.
 * Outcomes go into an optional ExplainRecord, and failures of required elements are raised as
 * Error.
 */
#include "ArticleSelector.h"

#include "ArticleChooser.h"
#include "ArticleFilter.h"
#include "ArticleRequest.h"
#include "FittingExplanation.h"
#include "catalog/CatalogSnapshot.h"
#include "core/Error.h"
#include "core/NumericRules.h"

#include <QVarLengthArray>
#include <vector>

namespace zxf {

namespace {

// Half the sash measure the element's kind refers to, the handle height when the variant
// itself gives none. Kinds 1 and 2 take the rebate in millimetres: the centimetres of the set
// conditions would put the handle at a tenth of its height.
std::int32_t defaultHandleHeight(const ArticleRequest &request)
{
    // Kinds other than 1, 2, 4, 5 and 6 leave the measure at 0, so their default handle height is
    // 0. For kind 2 with RebateHeightMm 1400, the handle sits at 700.
    double measure = 0;
    switch (request.Kind) {
    case 1: measure = request.RebateWidthMm; break;
    case 2: measure = request.RebateHeightMm; break;
    case 4:
    case 6: measure = request.L1; break;
    case 5: measure = request.L2; break;
    default: break;
    }
    return Round(measure / 2);
}

} // namespace

ArticleSelector::ArticleSelector(const CatalogSnapshot &catalog, ArticleChooser *chooser)
    : m_catalog(catalog), m_chooser(chooser)
{
}

QString ArticleSelector::ChoiceCaption()
{
    return QStringLiteral("Список артикулов");
}

QString ArticleSelector::ChoiceText()
{
    return QStringLiteral("В документации присутствует несколько альтернативных вариантов. Выберите нужный элемент.");
}

bool ArticleSelector::SelectElementArticle(const ArticleRequest &request, QString &article,
                                           std::int32_t &handleHeight, ExplainRecord *why) const
{
    // article is emptied when nothing is chosen, so a false return never leaves a stale article
    // from an earlier call.
    const ElementArticleRow *row = SelectVariant(request, m_catalog.articlesOfElement(request.Element), handleHeight,
                                                 why);
    article = row ? row->CatalogID : QString();
    return row;
}

const ElementArticleRow *ArticleSelector::SelectVariant(const ArticleRequest &request,
                                                        std::span<const ElementArticleRow> variants,
                                                        std::int32_t &handleHeight, ExplainRecord *why) const
{
    // Reset first, so every early return and every raised error leaves handleHeight at 0.
    handleHeight = 0;

    // Checked before the element lookup: an element without variants gives nullptr without error,
    // even when it is required or unknown to the catalog.
    if (variants.empty()) {
        if (why)
            why->Outcome = ArticleOutcome::NoVariants;
        return nullptr;
    }
    const ElementRow *element = request.KnownElement ? request.KnownElement : m_catalog.element(request.Element);
    if (!element)
        throw Error(QStringLiteral("Элемент фурнитуры [%1] не найден в документации!").arg(request.Element));

    // The filter's constructor may already raise the striker-plate message.
    const ArticleFilter filter(*element, request);
    // found holds pointers into variants, so they are valid only while the caller's rows live.
    QVarLengthArray<const ElementArticleRow *, 16> found;
    for (const ElementArticleRow &row : variants)
        if (filter.Matches(row))
            found.append(&row);
    bool withoutColor = false;
    // The fallback runs only when the coloured pass matched nothing; when any coloured variant
    // matches, colourless ones are never offered.
    if (found.isEmpty() && filter.UsesColor()) {
        withoutColor = true;
        for (const ElementArticleRow &row : variants)
            if (filter.MatchesFallback(row))
                found.append(&row);
    }

    if (found.isEmpty()) {
        if (why) {
            why->Outcome = ArticleOutcome::NoneMatched;
            why->Candidates = int(variants.size());
            // The recorded filter is the full coloured text, even when the colourless pass also
            // failed.
            why->Filter = filter.Text();
        }
        if (!request.Required)
            return nullptr;
        // A non-empty AlertIfNoArt replaces the standard not-found message.
        if (!request.AlertIfNoArt.isEmpty())
            throw Error(request.AlertIfNoArt);
        throw Error(QStringLiteral("В БД артикулов фурнитуры не найден подходящий\r\nартикул для элемента "
                                   "фурнитуры [%1]!\r\n\r\nИскомый запрос:\r\n%2")
                        .arg(element->Name, filter.Text()));
    }

    qsizetype chosen = 0;
    // Without a chooser, or with a single match, the first matching row in variant order is taken.
    if (found.size() > 1 && m_chooser) {
        std::vector<ArticleVariant> offered;
        offered.reserve(found.size());
        for (const ElementArticleRow *row : found)
            offered.push_back({row, &m_catalog});
        chosen = m_chooser->Choose(ChoiceCaption(), ChoiceText(), offered);
        // An index outside the offered list, such as -1, falls back to the first match.
        if (chosen < 0 || chosen >= found.size())
            chosen = 0;
    }
    const ElementArticleRow &row = *found[chosen];

    // Checked on the chosen row only, so an empty CatalogID in a variant that was not chosen
    // passes unnoticed.
    if (row.CatalogID.isEmpty())
        throw Error(QStringLiteral("В БД артикулов фурнитуры найден пустой\r\nартикул для элемента фурнитуры [%1]!")
                        .arg(element->Name));
    if (request.WantHandleHeight)
        handleHeight = row.HandleHeight != 0 ? row.HandleHeight : defaultHandleHeight(request);
    if (why) {
        why->Outcome = withoutColor ? ArticleOutcome::ChosenWithoutColor : ArticleOutcome::Chosen;
        why->Article = row.CatalogID;
        // Here Candidates counts the matches, while in the none-matched case it counts all
        // variants.
        why->Candidates = int(found.size());
        if (withoutColor)
            why->Expected = request.Color;
    }
    return &row;
}

} // namespace zxf
