#pragma once

#include <QString>
#include <cstdint>
#include <span>

namespace zxf {

class ArticleChooser;
class CatalogSnapshot;
struct ArticleRequest;
struct ElementArticleRow;
struct ExplainRecord;

// Turns one fitting element into one catalog article: filters the element's variants by its
// condition flags and the sash's values, falls back to colourless variants, and lets the
// chooser pick when several remain.
class ArticleSelector
{
public:
    ArticleSelector(const CatalogSnapshot &catalog, ArticleChooser *chooser);

    // True with article (and handleHeight, mm, when asked for) when a variant was chosen.
    // An element without any variant gives false even when required; a required element
    // whose variants all fail raises the not-found message with the filter text. With why,
    // the outcome is recorded there (also before the not-found message is raised).
    bool SelectElementArticle(const ArticleRequest &request, QString &article, std::int32_t &handleHeight,
                              ExplainRecord *why = nullptr) const;
    // The same for an element whose variant rows the caller already holds: the variant chosen
    // (its CatalogID is the article), nullptr when none.
    const ElementArticleRow *SelectVariant(const ArticleRequest &request, std::span<const ElementArticleRow> variants,
                                           std::int32_t &handleHeight, ExplainRecord *why = nullptr) const;

    static QString ChoiceCaption();
    static QString ChoiceText();

private:
    const CatalogSnapshot &m_catalog;
    ArticleChooser *m_chooser;
};

} // namespace zxf
