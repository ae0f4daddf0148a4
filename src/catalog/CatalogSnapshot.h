#pragma once

#include "catalog/CatalogRows.h"

#include <QSqlDatabase>
#include <QStringList>
#include <memory>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zxf {

// The whole catalog read once into memory and never changed afterwards. Texts are compared
// exactly (case-sensitive); the rows of a table come in its record order (text keys ordered
// by their code page 1251 bytes), and the rows that the fitting engine reads together (the
// elements of a set, the variants of an element, the strikers, covers and accessories of an
// article, ...) lie side by side and are handed out as one span.
//
// The program works on CatalogSnapshot::current(); an edit of the catalog is followed by
// reload(), which reads a fresh snapshot and swaps it in as a whole, so that a computation
// that still holds the old one finishes on consistent data.
class CatalogSnapshot
{
public:
    CatalogSnapshot() = default;
    // The links below point into the snapshot's own tables.
    CatalogSnapshot(const CatalogSnapshot &) = delete;
    CatalogSnapshot &operator=(const CatalogSnapshot &) = delete;

    // Reads every catalog table of db. A table that is missing or has a wrong structure is
    // left empty and its message "Ошибка открытия файла [%s]\r\n(%s)" is kept in
    // openErrors(); the other tables are still read. Raises zxf::Error when db is not open.
    // A SQLite catalog file is read through read-only connections of its own, so only what
    // db has committed is seen.
    static std::shared_ptr<const CatalogSnapshot> load(const QSqlDatabase &db);

    // The snapshot the program works on (an empty catalog until one is set).
    static std::shared_ptr<const CatalogSnapshot> current();
    static void setCurrent(std::shared_ptr<const CatalogSnapshot> snapshot);
    // Reads db again, shows the open errors (ShowError) and makes the result current. When
    // reading raises, the current snapshot stays as it was and the error goes on.
    static std::shared_ptr<const CatalogSnapshot> reload(const QSqlDatabase &db);

    // Messages of the tables that could not be read.
    const QStringList &openErrors() const { return m_openErrors; }
    // Connection the snapshot was read from (for columns that only reports ask for).
    const QString &connectionName() const { return m_connectionName; }

    // Whole tables in record order. "FrnProp.db" and "FrnItoI.DB" have no key: their rows
    // are grouped by PropKey and by ID, in file order within a group.
    const std::vector<ColorRow> &colors() const { return m_colors; }
    const std::vector<CurrencyRow> &currencies() const { return m_currencies; }
    const std::vector<PriceGroupRow> &priceGroups() const { return m_priceGroups; }
    const std::vector<SystemRow> &systems() const { return m_systems; }
    const std::vector<SystemColorRow> &systemColors() const { return m_systemColors; }
    const std::vector<PropertyValueRow> &propertyValues() const { return m_propertyValues; }
    const std::vector<StrikerSystemRow> &strikerSystems() const { return m_strikerSystems; }
    const std::vector<ArticleRow> &articles() const { return m_articles; }
    const std::vector<MaterialRow> &materials() const { return m_materials; }
    const std::vector<ParamRow> &params() const { return m_params; }
    const std::vector<ComplectRow> &complects() const { return m_complects; }
    const std::vector<ComplectSideRow> &complectSides() const { return m_complectSides; }
    const std::vector<ElementRow> &elements() const { return m_elements; }
    const std::vector<SetElementRow> &setElements() const { return m_setElements; }
    const std::vector<ElementArticleRow> &elementArticles() const { return m_elementArticles; }
    const std::vector<StrikerRow> &strikers() const { return m_strikers; }
    const std::vector<AccessoryRow> &accessories() const { return m_accessories; }
    const std::vector<CoverRow> &covers() const { return m_covers; }
    const std::vector<PropertyRow> &properties() const { return m_properties; }
    const std::vector<CompositePartRow> &compositeParts() const { return m_compositeParts; }

    // One row by its key (the first in record order where the key is not unique); nullptr
    // when there is none.
    const ColorRow *color(const QString &color) const;
    const CurrencyRow *currency(int id) const;
    const PriceGroupRow *priceGroup(int groupId) const;
    const SystemRow *system(const QString &id) const;
    const StrikerSystemRow *strikerSystem(const QString &schlSysId) const;
    const ArticleRow *article(const QString &id) const;
    const ParamRow *param(int id) const;
    const ComplectRow *complect(const QString &id) const;
    const ComplectSideRow *complectSide(const QString &complectId, int side) const;
    const ElementRow *element(const QString &id) const;

    // The rows that share a lookup key, in record order; empty when there are none.
    std::span<const ComplectSideRow> sidesOfComplect(const QString &complectId) const;
    std::span<const SetElementRow> elementsOfSet(const QString &complectId) const;
    std::span<const ElementArticleRow> articlesOfElement(const QString &elementId) const;
    std::span<const StrikerRow> strikersOfArticle(const QString &catalogId) const;
    std::span<const AccessoryRow> accessoriesOfArticle(const QString &catalogId) const;
    std::span<const CoverRow> coversOfArticle(const QString &catalogId) const;
    std::span<const PropertyRow> propertiesOfKey(int propKey) const;
    std::span<const CompositePartRow> partsOfElement(const QString &elementId) const;
    // Colours of a system, ordered by colour code (code page 1251 bytes).
    std::span<const SystemColorRow> colorsOfSystem(const QString &system) const;

    // What a set row, a composite part or a striker row names, resolved when the snapshot is
    // read, so that the fitting engine's walk looks nothing up by code: the element (nullptr
    // when FrnItem lacks it), its article variants and its composite parts. The row must be
    // one of this snapshot's own.
    struct ElementLinks
    {
        const ElementRow *Element = nullptr;
        std::span<const ElementArticleRow> Variants;
        std::span<const CompositePartRow> Parts;
    };
    const ElementLinks &linksOf(const SetElementRow &row) const
    {
        return m_elementLinks[m_setRowElements[&row - m_setElements.data()]];
    }
    const ElementLinks &linksOf(const CompositePartRow &row) const
    {
        return m_elementLinks[m_partElements[&row - m_compositeParts.data()]];
    }
    const ElementLinks &linksOf(const StrikerRow &row) const
    {
        return m_elementLinks[m_strikerElements[&row - m_strikers.data()]];
    }

    // What the engine asks of an article that becomes a line: its catalog row (nullptr when
    // the catalog lacks it) and the strikers, covers and accessories that belong to it.
    // Resolved when the snapshot is read for every article an element variant, a cover or an
    // accessory names, so that a line costs no lookup by code.
    struct ArticleLinks
    {
        const ArticleRow *Article = nullptr;
        std::span<const StrikerRow> Strikers;
        std::span<const CoverRow> Covers;
        std::span<const AccessoryRow> Accessories;
    };
    const ArticleLinks &linksOf(const ElementArticleRow &row) const
    {
        return m_articleLinks[m_variantArticles[&row - m_elementArticles.data()]];
    }
    const ArticleLinks &linksOf(const CoverRow &row) const
    {
        return m_articleLinks[m_coverArticles[&row - m_covers.data()]];
    }
    const ArticleLinks &linksOf(const AccessoryRow &row) const
    {
        return m_articleLinks[m_accessoryArticles[&row - m_accessories.data()]];
    }
    // The same for any code (looked up when no row names it).
    ArticleLinks articleLinks(const QString &id) const;

    // Property gate helpers on "FrnProp.db".
    bool hasPropertyKey(int propKey) const { return !propertiesOfKey(propKey).empty(); }
    bool hasProperty(int propKey, int id) const;
    bool hasPropertyInRange(int propKey, int fromId, int toIdExclusive) const;

    // A run of rows that share a key: the first row and the row count.
    struct Run
    {
        quint32 first = 0;
        quint32 count = 0;
    };

    // Codes are hashed as their UTF-16 text by the standard library's string hash, which is
    // markedly cheaper per lookup than QHash's.
    struct CodeHash
    {
        std::size_t operator()(const QString &code) const noexcept
        {
            return std::hash<std::u16string_view>()(
                std::u16string_view(reinterpret_cast<const char16_t *>(code.utf16()), std::size_t(code.size())));
        }
    };
    template <class Key, class Value>
    using Index = std::unordered_map<Key, Value, std::conditional_t<std::is_same_v<Key, QString>, CodeHash, std::hash<Key>>>;

private:
    friend class CatalogSnapshotReader;

    void buildIndexes();
    void buildElementLinks();
    void buildArticleLinks();
    ArticleLinks lookUpArticleLinks(const QString &id) const;

    QStringList m_openErrors;
    QString m_connectionName;

    std::vector<ColorRow> m_colors;
    std::vector<CurrencyRow> m_currencies;
    std::vector<PriceGroupRow> m_priceGroups;
    std::vector<SystemRow> m_systems;
    std::vector<SystemColorRow> m_systemColors;
    std::vector<SystemColorRow> m_systemColorsBySystem;
    std::vector<PropertyValueRow> m_propertyValues;
    std::vector<StrikerSystemRow> m_strikerSystems;
    std::vector<ArticleRow> m_articles;
    std::vector<MaterialRow> m_materials;
    std::vector<ParamRow> m_params;
    std::vector<ComplectRow> m_complects;
    std::vector<ComplectSideRow> m_complectSides;
    std::vector<ElementRow> m_elements;
    std::vector<SetElementRow> m_setElements;
    std::vector<ElementArticleRow> m_elementArticles;
    std::vector<StrikerRow> m_strikers;
    std::vector<AccessoryRow> m_accessories;
    std::vector<CoverRow> m_covers;
    std::vector<PropertyRow> m_properties;
    std::vector<CompositePartRow> m_compositeParts;

    Index<QString, quint32> m_colorByCode;
    Index<int, quint32> m_currencyById;
    Index<int, quint32> m_priceGroupById;
    Index<QString, quint32> m_systemById;
    Index<QString, quint32> m_strikerSystemById;
    Index<QString, quint32> m_articleById;
    Index<int, quint32> m_paramById;
    Index<QString, quint32> m_complectById;
    Index<QString, quint32> m_elementById;

    Index<QString, Run> m_sidesByComplect;
    Index<QString, Run> m_setElementsByComplect;
    Index<QString, Run> m_articlesByElement;
    Index<QString, Run> m_strikersByArticle;
    Index<QString, Run> m_accessoriesByArticle;
    Index<QString, Run> m_coversByArticle;
    Index<int, Run> m_propertiesByKey;
    Index<QString, Run> m_partsByElement;
    Index<QString, Run> m_colorsBySystem;

    // One entry per row of m_elements, then one per code that rows name without an element.
    std::vector<ElementLinks> m_elementLinks;
    std::vector<quint32> m_setRowElements;  // per row of m_setElements: its Item's entry
    std::vector<quint32> m_partElements;    // per row of m_compositeParts: its Item's entry
    std::vector<quint32> m_strikerElements; // per row of m_strikers: its Item's entry
    // One entry per row of m_articles, then one per code that rows name without an article.
    std::vector<ArticleLinks> m_articleLinks;
    Index<QString, quint32> m_articleLinksOutsideCatalog;
    std::vector<quint32> m_variantArticles;   // per row of m_elementArticles: its CatalogID's entry
    std::vector<quint32> m_coverArticles;     // per row of m_covers: its AccessoryID's entry
    std::vector<quint32> m_accessoryArticles; // per row of m_accessories: its AccessoryID's entry
};

} // namespace zxf
