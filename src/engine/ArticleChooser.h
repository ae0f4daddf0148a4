#pragma once

#include <QString>
#include <span>

namespace zxf {

class CatalogSnapshot;
struct ElementArticleRow;

// One article variant offered when an element's conditions leave several.
struct ArticleVariant
{
    const ElementArticleRow *Row = nullptr;
    const CatalogSnapshot *Catalog = nullptr;

    // The article's catalog name, shown beside its code (empty when the catalog lacks it).
    QString CatalogName() const;
};

// Picks one of several article variants of an element. The program shows the choice window;
// the command-line tool takes the first variant in record order.
class ArticleChooser
{
public:
    virtual ~ArticleChooser() = default;
    // The index of the variant that is current when the choice ends (confirmed or not); the
    // choice starts on the first variant.
    virtual int Choose(const QString &caption, const QString &text, std::span<const ArticleVariant> variants) = 0;
    // Whether Choose may run on several threads at once without asking anyone: then the
    // positions of an order may be computed in parallel. A choice window may not.
    virtual bool IsThreadSafe() const { return false; }
};

// The command-line policy: always the first variant.
class FirstVariantChooser : public ArticleChooser
{
public:
    int Choose(const QString &, const QString &, std::span<const ArticleVariant>) override { return 0; }
    bool IsThreadSafe() const override { return true; }
};

} // namespace zxf
