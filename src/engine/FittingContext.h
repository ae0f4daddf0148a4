#pragma once

#include <QString>

namespace zxf {

class ArticleChooser;
class CatalogSnapshot;
class PriceContext;

// Everything one fitting computation reads besides the position itself: the catalog, the
// currency prices are computed in, who picks among several article variants, the firm
// setting that keeps computed lines apart, and the order's profile colours.
struct FittingContext
{
    const CatalogSnapshot *Catalog = nullptr;
    const PriceContext *Prices = nullptr;
    ArticleChooser *Chooser = nullptr; // nullptr: the first variant in record order
    bool SeparateLines = false;
    QString InnerColor; // the order's inner profile colour
    QString OuterColor; // the order's outer profile colour

    const CatalogSnapshot &catalog() const;
    const PriceContext &prices() const;
};

} // namespace zxf
