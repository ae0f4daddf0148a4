#pragma once

#include <QString>

namespace zxf {

class ArticleChooser;
class CatalogSnapshot;
class FittingExplanation;
class PriceContext;

// Everything one fitting computation reads besides the position itself: the catalog, the
// currency prices are computed in, who picks among several article variants, the firm
// setting that keeps computed lines apart, the order's profile colours, and where the engine
// records why it took or left each catalog row (when anyone asks).
struct FittingContext
{
    const CatalogSnapshot *Catalog = nullptr;
    const PriceContext *Prices = nullptr;
    ArticleChooser *Chooser = nullptr; // nullptr: the first variant in record order
    bool SeparateLines = false;
    QString InnerColor; // the order's inner profile colour
    QString OuterColor; // the order's outer profile colour
    FittingExplanation *Explain = nullptr; // nullptr: nothing is recorded

    const CatalogSnapshot &catalog() const;
    const PriceContext &prices() const;
};

} // namespace zxf
