#pragma once

#include <QString>
#include <cstdint>

namespace zxf {

class ArticleChooser;
class CatalogSnapshot;
struct ArticleRequest;

// Turns one fitting element into one catalog article: filters the element's variants by its
// condition flags and the sash's values, falls back to colourless variants, and lets the
// chooser pick when several remain.
class ArticleSelector
{
public:
    ArticleSelector(const CatalogSnapshot &catalog, ArticleChooser *chooser);

    // True with article (and handleHeight, mm, when asked for) when a variant was chosen.
    // An element without any variant gives false even when required; a required element
    // whose variants all fail raises the not-found message with the filter text.
    bool SelectElementArticle(const ArticleRequest &request, QString &article,
                              std::int32_t &handleHeight) const;

    static QString ChoiceCaption();
    static QString ChoiceText();

private:
    const CatalogSnapshot &m_catalog;
    ArticleChooser *m_chooser;
};

} // namespace zxf
