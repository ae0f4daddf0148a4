#include "catalog/CatalogSnapshot.h"

#include "catalog/CatalogSnapshotReader.h"
#include "core/Cp1251.h"
#include "core/Messages.h"

#include <algorithm>
#include <mutex>

namespace zxf {

namespace {

std::mutex &currentMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::shared_ptr<const CatalogSnapshot> &currentSnapshot()
{
    static std::shared_ptr<const CatalogSnapshot> snapshot = std::make_shared<const CatalogSnapshot>();
    return snapshot;
}

// Position of the first row for every key. Walking backwards lets the first row win.
template <class Key, class Row, class KeyOf>
CatalogSnapshot::Index<Key, quint32> indexFirst(const std::vector<Row> &rows, KeyOf keyOf)
{
    CatalogSnapshot::Index<Key, quint32> index;
    index.reserve(rows.size());
    for (auto i = rows.size(); i-- > 0;)
        index[keyOf(rows[i])] = static_cast<quint32>(i);
    return index;
}

// The runs of rows that share a key; the rows are sorted so that such rows lie together.
template <class Key, class Row, class KeyOf>
CatalogSnapshot::Index<Key, CatalogSnapshot::Run> indexRuns(const std::vector<Row> &rows, KeyOf keyOf)
{
    CatalogSnapshot::Index<Key, CatalogSnapshot::Run> index;
    std::size_t first = 0;
    while (first < rows.size()) {
        const Key key = keyOf(rows[first]);
        std::size_t end = first + 1;
        while (end < rows.size() && keyOf(rows[end]) == key)
            ++end;
        index.try_emplace(key, CatalogSnapshot::Run{static_cast<quint32>(first), static_cast<quint32>(end - first)});
        first = end;
    }
    return index;
}

template <class Row, class Key>
const Row *rowAt(const std::vector<Row> &rows, const CatalogSnapshot::Index<Key, quint32> &index, const Key &key)
{
    const auto it = index.find(key);
    return it == index.end() ? nullptr : &rows[it->second];
}

template <class Row, class Key>
std::span<const Row> runOf(const std::vector<Row> &rows, const CatalogSnapshot::Index<Key, CatalogSnapshot::Run> &index,
                           const Key &key)
{
    const auto it = index.find(key);
    if (it == index.end())
        return {};
    return std::span<const Row>(rows).subspan(it->second.first, it->second.count);
}

} // namespace

std::shared_ptr<const CatalogSnapshot> CatalogSnapshot::load(const QSqlDatabase &db)
{
    return CatalogSnapshotReader(db).read();
}

std::shared_ptr<const CatalogSnapshot> CatalogSnapshot::current()
{
    std::lock_guard lock(currentMutex());
    return currentSnapshot();
}

void CatalogSnapshot::setCurrent(std::shared_ptr<const CatalogSnapshot> snapshot)
{
    if (!snapshot)
        snapshot = std::make_shared<const CatalogSnapshot>();
    std::lock_guard lock(currentMutex());
    currentSnapshot().swap(snapshot);
}

std::shared_ptr<const CatalogSnapshot> CatalogSnapshot::reload(const QSqlDatabase &db)
{
    auto snapshot = load(db);
    for (const QString &message : snapshot->openErrors())
        ShowError(message);
    setCurrent(snapshot);
    return snapshot;
}

void CatalogSnapshot::buildIndexes()
{
    m_colorByCode = indexFirst<QString>(m_colors, [](const ColorRow &r) { return r.Color; });
    m_currencyById = indexFirst<int>(m_currencies, [](const CurrencyRow &r) { return r.ID; });
    m_priceGroupById = indexFirst<int>(m_priceGroups, [](const PriceGroupRow &r) { return r.GroupID; });
    m_systemById = indexFirst<QString>(m_systems, [](const SystemRow &r) { return r.ID; });
    m_strikerSystemById = indexFirst<QString>(m_strikerSystems, [](const StrikerSystemRow &r) { return r.SchlSysID; });
    m_articleById = indexFirst<QString>(m_articles, [](const ArticleRow &r) { return r.ID; });
    m_paramById = indexFirst<int>(m_params, [](const ParamRow &r) { return r.ID; });
    m_complectById = indexFirst<QString>(m_complects, [](const ComplectRow &r) { return r.ID; });
    m_elementById = indexFirst<QString>(m_elements, [](const ElementRow &r) { return r.ID; });

    m_sidesByComplect = indexRuns<QString>(m_complectSides, [](const ComplectSideRow &r) { return r.ID; });
    m_setElementsByComplect = indexRuns<QString>(m_setElements, [](const SetElementRow &r) { return r.ID; });
    m_articlesByElement = indexRuns<QString>(m_elementArticles, [](const ElementArticleRow &r) { return r.ID; });
    m_strikersByArticle = indexRuns<QString>(m_strikers, [](const StrikerRow &r) { return r.CatalogID; });
    m_accessoriesByArticle = indexRuns<QString>(m_accessories, [](const AccessoryRow &r) { return r.CatalogID; });
    m_coversByArticle = indexRuns<QString>(m_covers, [](const CoverRow &r) { return r.CatalogID; });
    m_propertiesByKey = indexRuns<int>(m_properties, [](const PropertyRow &r) { return r.PropKey; });
    m_partsByElement = indexRuns<QString>(m_compositeParts, [](const CompositePartRow &r) { return r.ID; });

    m_systemColorsBySystem = m_systemColors;
    std::stable_sort(m_systemColorsBySystem.begin(), m_systemColorsBySystem.end(),
                     [](const SystemColorRow &a, const SystemColorRow &b) {
                         const int bySystem = Cp1251Compare(a.System, b.System);
                         return bySystem != 0 ? bySystem < 0 : Cp1251Compare(a.ID, b.ID) < 0;
                     });
    m_colorsBySystem = indexRuns<QString>(m_systemColorsBySystem, [](const SystemColorRow &r) { return r.System; });
    buildLinks();
}

void CatalogSnapshot::buildLinks()
{
    const auto linkAll = [this](const auto &rows, auto elementOf) {
        std::vector<ElementLinks> links;
        links.reserve(rows.size());
        for (const auto &row : rows)
            links.push_back(linksOfElement(elementOf(row)));
        return links;
    };
    m_setRowLinks = linkAll(m_setElements, [](const SetElementRow &r) -> const QString & { return r.Item; });
    m_partLinks = linkAll(m_compositeParts, [](const CompositePartRow &r) -> const QString & { return r.Item; });
    m_strikerLinks = linkAll(m_strikers, [](const StrikerRow &r) -> const QString & { return r.Item; });

    const auto articleAll = [this](const auto &rows, auto articleOf) {
        std::vector<quint32> places;
        places.reserve(rows.size());
        for (const auto &row : rows) {
            const QString &id = articleOf(row);
            const auto [it, added] = m_articleLinksById.try_emplace(id, quint32(m_articleLinks.size()));
            if (added)
                m_articleLinks.push_back(lookUpArticleLinks(id));
            places.push_back(it->second);
        }
        return places;
    };
    m_variantArticles = articleAll(m_elementArticles, [](const ElementArticleRow &r) -> const QString & {
        return r.CatalogID;
    });
    m_coverArticles = articleAll(m_covers, [](const CoverRow &r) -> const QString & { return r.AccessoryID; });
    m_accessoryArticles = articleAll(m_accessories, [](const AccessoryRow &r) -> const QString & {
        return r.AccessoryID;
    });
}

CatalogSnapshot::ElementLinks CatalogSnapshot::linksOfElement(const QString &elementId) const
{
    return ElementLinks{element(elementId), articlesOfElement(elementId), partsOfElement(elementId)};
}

CatalogSnapshot::ArticleLinks CatalogSnapshot::lookUpArticleLinks(const QString &id) const
{
    return ArticleLinks{article(id), strikersOfArticle(id), coversOfArticle(id), accessoriesOfArticle(id)};
}

CatalogSnapshot::ArticleLinks CatalogSnapshot::articleLinks(const QString &id) const
{
    const auto it = m_articleLinksById.find(id);
    return it == m_articleLinksById.end() ? lookUpArticleLinks(id) : m_articleLinks[it->second];
}

const ColorRow *CatalogSnapshot::color(const QString &color) const { return rowAt(m_colors, m_colorByCode, color); }
const CurrencyRow *CatalogSnapshot::currency(int id) const { return rowAt(m_currencies, m_currencyById, id); }
const PriceGroupRow *CatalogSnapshot::priceGroup(int groupId) const
{
    return rowAt(m_priceGroups, m_priceGroupById, groupId);
}
const SystemRow *CatalogSnapshot::system(const QString &id) const { return rowAt(m_systems, m_systemById, id); }
const StrikerSystemRow *CatalogSnapshot::strikerSystem(const QString &schlSysId) const
{
    return rowAt(m_strikerSystems, m_strikerSystemById, schlSysId);
}
const ArticleRow *CatalogSnapshot::article(const QString &id) const { return rowAt(m_articles, m_articleById, id); }
const ParamRow *CatalogSnapshot::param(int id) const { return rowAt(m_params, m_paramById, id); }
const ComplectRow *CatalogSnapshot::complect(const QString &id) const
{
    return rowAt(m_complects, m_complectById, id);
}
const ElementRow *CatalogSnapshot::element(const QString &id) const { return rowAt(m_elements, m_elementById, id); }

const ComplectSideRow *CatalogSnapshot::complectSide(const QString &complectId, int side) const
{
    for (const ComplectSideRow &row : sidesOfComplect(complectId))
        if (row.Side == side)
            return &row;
    return nullptr;
}

std::span<const ComplectSideRow> CatalogSnapshot::sidesOfComplect(const QString &complectId) const
{
    return runOf(m_complectSides, m_sidesByComplect, complectId);
}
std::span<const SetElementRow> CatalogSnapshot::elementsOfSet(const QString &complectId) const
{
    return runOf(m_setElements, m_setElementsByComplect, complectId);
}
std::span<const ElementArticleRow> CatalogSnapshot::articlesOfElement(const QString &elementId) const
{
    return runOf(m_elementArticles, m_articlesByElement, elementId);
}
std::span<const StrikerRow> CatalogSnapshot::strikersOfArticle(const QString &catalogId) const
{
    return runOf(m_strikers, m_strikersByArticle, catalogId);
}
std::span<const AccessoryRow> CatalogSnapshot::accessoriesOfArticle(const QString &catalogId) const
{
    return runOf(m_accessories, m_accessoriesByArticle, catalogId);
}
std::span<const CoverRow> CatalogSnapshot::coversOfArticle(const QString &catalogId) const
{
    return runOf(m_covers, m_coversByArticle, catalogId);
}
std::span<const PropertyRow> CatalogSnapshot::propertiesOfKey(int propKey) const
{
    return runOf(m_properties, m_propertiesByKey, propKey);
}
std::span<const CompositePartRow> CatalogSnapshot::partsOfElement(const QString &elementId) const
{
    return runOf(m_compositeParts, m_partsByElement, elementId);
}
std::span<const SystemColorRow> CatalogSnapshot::colorsOfSystem(const QString &system) const
{
    return runOf(m_systemColorsBySystem, m_colorsBySystem, system);
}

bool CatalogSnapshot::hasProperty(int propKey, int id) const
{
    const auto rows = propertiesOfKey(propKey);
    return std::any_of(rows.begin(), rows.end(), [id](const PropertyRow &r) { return r.ID == id; });
}

bool CatalogSnapshot::hasPropertyInRange(int propKey, int fromId, int toIdExclusive) const
{
    const auto rows = propertiesOfKey(propKey);
    return std::any_of(rows.begin(), rows.end(),
                       [&](const PropertyRow &r) { return r.ID >= fromId && r.ID < toIdExclusive; });
}

} // namespace zxf
