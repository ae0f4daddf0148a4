/*
 * Gives an article variant its catalog name, looked up by its row's CatalogID.
 */
#include "ArticleChooser.h"

#include "catalog/CatalogLookups.h"

namespace zxf {

QString ArticleVariant::CatalogName() const
{
    if (!Row || !Catalog)
        return QString();
    return GetArticleName(*Catalog, Row->CatalogID, true);
}

} // namespace zxf
