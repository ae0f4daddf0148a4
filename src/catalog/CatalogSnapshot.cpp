/*
 * Loads the catalog into memory and keeps the process-wide current snapshot. The reader fills the
 * table vectors, already sorted, and then calls buildIndexes once. buildIndexes maps each key
 * either to a row position or to a run of adjacent rows, then precomputes the element and article
 * link tables that linksOf reads by a row's position. Every lookup after that is const and reads
 * only these vectors and indexes. The current snapshot sits behind one mutex: callers copy the
 * shared pointer, so a snapshot still in use stays alive while reload swaps in a new one.
 */
#include "catalog/CatalogSnapshot.h"

#include "catalog/CatalogSnapshotReader.h"
#include "core/Cp1251.h"
#include "core/Messages.h"

#include <algorithm>
#include <future>
#include <mutex>

namespace zxf {

namespace {

// Guards only the copy and swap of the current pointer. Snapshots are handed out as const, so
// reading one takes no lock.
std::mutex &currentMutex()
{
    static std::mutex mutex;
    return mutex;
}

// Starts as an empty snapshot, so current() never returns null; setCurrent keeps that rule by
// replacing a null argument.
std::shared_ptr<const CatalogSnapshot> &currentSnapshot()
{
    static std::shared_ptr<const CatalogSnapshot> snapshot = std::make_shared<const CatalogSnapshot>();
    return snapshot;
}

// Position of the first row for every key. Walking backwards lets the first row win.
template <class Key, class Row, class KeyOf>
CatalogSnapshot::Index<Key, quint32> indexFirst(const std::vector<Row> &rows, KeyOf keyOf)
{
    // One slot per row is enough, since there are never more keys than rows.
    CatalogSnapshot::Index<Key, quint32> index;
    index.reserve(rows.size());
    // The loop runs from the last row down to row 0, so a key seen again overwrites its earlier
    // entry. For keys [A, B, A] the steps are A→2, B→1, then A→0, and A ends at row 0.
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
        // The key is copied, not referenced, because it is compared against every following row of
        // the run.
        const Key key = keyOf(rows[first]);
        std::size_t end = first + 1;
        // Only adjacent rows join a run, so rows must already be grouped by key. For keys [x, x,
        // y, x] the runs are x:{0,2}, y:{2,1} and x:{3,1}.
        while (end < rows.size() && keyOf(rows[end]) == key)
            ++end;
        // With try_emplace an existing entry is kept. In the example above, x keeps {0,2} and the
        // later single row at 3 gets no entry.
        index.try_emplace(key, CatalogSnapshot::Run{static_cast<quint32>(first), static_cast<quint32>(end - first)});
        first = end;
    }
    return index;
}

template <class Row, class Key>
const Row *rowAt(const std::vector<Row> &rows, const CatalogSnapshot::Index<Key, quint32> &index, const Key &key)
{
    const auto it = index.find(key);
    // The pointer points into the snapshot's own vector and stays valid as long as the snapshot
    // does; a key that is not indexed gives nullptr.
    return it == index.end() ? nullptr : &rows[it->second];
}

template <class Row, class Key>
std::span<const Row> runOf(const std::vector<Row> &rows, const CatalogSnapshot::Index<Key, CatalogSnapshot::Run> &index,
                           const Key &key)
{
    const auto it = index.find(key);
    if (it == index.end())
        return {};
    // The run came from indexRuns over this same vector, so first + count never passes its end.
    return std::span<const Row>(rows).subspan(it->second.first, it->second.count);
}

} // namespace

std::shared_ptr<const CatalogSnapshot> CatalogSnapshot::load(const QSqlDatabase &db)
{
    // The reader fills the tables and builds the indexes before the snapshot is returned as const.
    return CatalogSnapshotReader(db).read();
}

std::shared_ptr<const CatalogSnapshot> CatalogSnapshot::current()
{
    // The returned copy keeps this snapshot alive even after a later setCurrent replaces it.
    std::lock_guard lock(currentMutex());
    return currentSnapshot();
}

void CatalogSnapshot::setCurrent(std::shared_ptr<const CatalogSnapshot> snapshot)
{
    // A null argument becomes an empty catalog, so current() callers never need a null check.
    if (!snapshot)
        snapshot = std::make_shared<const CatalogSnapshot>();
    std::lock_guard lock(currentMutex());
    // After the swap the previous snapshot sits in the parameter. If this was its last holder, it
    // is destroyed when the parameter goes away, which is after the lock is released.
    currentSnapshot().swap(snapshot);
}

std::shared_ptr<const CatalogSnapshot> CatalogSnapshot::reload(const QSqlDatabase &db)
{
    // If load throws, the function ends here: no messages are shown and the current snapshot is
    // not touched.
    auto snapshot = load(db);
    for (const QString &message : snapshot->openErrors())
        ShowError(message);
    setCurrent(snapshot);
    return snapshot;
}

void CatalogSnapshot::buildIndexes()
{
    // Key-to-position maps. Where a key is repeated, the first row in record order wins.
    m_colorByCode = indexFirst<QString>(m_colors, [](const ColorRow &r) { return r.Color; });
    m_currencyById = indexFirst<int>(m_currencies, [](const CurrencyRow &r) { return r.ID; });
    m_priceGroupById = indexFirst<int>(m_priceGroups, [](const PriceGroupRow &r) { return r.GroupID; });
    m_systemById = indexFirst<QString>(m_systems, [](const SystemRow &r) { return r.ID; });
    m_strikerSystemById = indexFirst<QString>(m_strikerSystems, [](const StrikerSystemRow &r) { return r.SchlSysID; });
    m_articleById = indexFirst<QString>(m_articles, [](const ArticleRow &r) { return r.ID; });
    m_paramById = indexFirst<int>(m_params, [](const ParamRow &r) { return r.ID; });
    m_complectById = indexFirst<QString>(m_complects, [](const ComplectRow &r) { return r.ID; });
    m_elementById = indexFirst<QString>(m_elements, [](const ElementRow &r) { return r.ID; });

    // Run maps. The reader sorted each table by a key that begins with the run key (for example
    // FrnSet by ID, Item, Key), so the rows of one key are adjacent, as indexRuns needs.
    m_sidesByComplect = indexRuns<QString>(m_complectSides, [](const ComplectSideRow &r) { return r.ID; });
    m_setElementsByComplect = indexRuns<QString>(m_setElements, [](const SetElementRow &r) { return r.ID; });
    m_articlesByElement = indexRuns<QString>(m_elementArticles, [](const ElementArticleRow &r) { return r.ID; });
    m_strikersByArticle = indexRuns<QString>(m_strikers, [](const StrikerRow &r) { return r.CatalogID; });
    m_accessoriesByArticle = indexRuns<QString>(m_accessories, [](const AccessoryRow &r) { return r.CatalogID; });
    m_coversByArticle = indexRuns<QString>(m_covers, [](const CoverRow &r) { return r.CatalogID; });
    m_propertiesByKey = indexRuns<int>(m_properties, [](const PropertyRow &r) { return r.PropKey; });
    m_partsByElement = indexRuns<QString>(m_compositeParts, [](const CompositePartRow &r) { return r.ID; });

    // m_systemColors is ordered by ID then System, so one system's rows are scattered. This copy
    // is re-sorted by System and then by ID to bring each system's rows together. The stable sort
    // keeps record order among rows equal in both.
    m_systemColorsBySystem = m_systemColors;
    std::stable_sort(m_systemColorsBySystem.begin(), m_systemColorsBySystem.end(),
                     [](const SystemColorRow &a, const SystemColorRow &b) {
                         const int bySystem = Cp1251Compare(a.System, b.System);
                         return bySystem != 0 ? bySystem < 0 : Cp1251Compare(a.ID, b.ID) < 0;
                     });
    // Runs are matched with exact QString equality, while the sort used Cp1251Compare. The runs
    // are contiguous as long as the two agree on which texts are equal.
    m_colorsBySystem = indexRuns<QString>(m_systemColorsBySystem, [](const SystemColorRow &r) { return r.System; });
    // The two kinds of links share nothing they write: built side by side.
    auto articleLinks = std::async(std::launch::async, [this] { buildArticleLinks(); });
    buildElementLinks();
    articleLinks.get();
}

// Each element's entry takes its variants and parts from the runs of those tables, so that a
// row costs one lookup of its element's code.
void CatalogSnapshot::buildElementLinks()
{
    // Entries 0..n-1 mirror m_elements one to one. This is what lets m_elementById's positions
    // double as link-table indexes.
    m_elementLinks.assign(m_elements.size(), ElementLinks{});
    for (std::size_t i = 0; i < m_elements.size(); ++i)
        m_elementLinks[i].Element = &m_elements[i];
    for (const auto &[id, run] : m_articlesByElement)
        if (const auto it = m_elementById.find(id); it != m_elementById.end())
            m_elementLinks[it->second].Variants = std::span(m_elementArticles).subspan(run.first, run.count);
    for (const auto &[id, run] : m_partsByElement)
        if (const auto it = m_elementById.find(id); it != m_elementById.end())
            m_elementLinks[it->second].Parts = std::span(m_compositeParts).subspan(run.first, run.count);

    // A row that names an element FrnItem lacks still sees the variants and parts of its code.
    Index<QString, quint32> outside;
    // The lambda is generic because set rows, composite parts and strikers all name their element
    // in a field called Item.
    const auto entriesOf = [&](const auto &rows) {
        std::vector<quint32> entries;
        entries.reserve(rows.size());
        for (const auto &row : rows) {
            // A code found in FrnItem reuses that element's entry, so no new entry is made.
            if (const auto it = m_elementById.find(row.Item); it != m_elementById.end()) {
                entries.push_back(it->second);
                continue;
            }
            // A missing code gets the next free index the first time it appears, and later rows
            // reuse it. With 3 elements, the first row naming an unknown "Q" creates entry 3;
            // every later "Q" row also maps to 3.
            const auto [it, added] = outside.try_emplace(row.Item, quint32(m_elementLinks.size()));
            if (added)
                m_elementLinks.push_back(ElementLinks{nullptr, articlesOfElement(row.Item), partsOfElement(row.Item)});
            entries.push_back(it->second);
        }
        return entries;
    };
    m_setRowElements = entriesOf(m_setElements);
    m_partElements = entriesOf(m_compositeParts);
    m_strikerElements = entriesOf(m_strikers);
}

// Likewise each article's entry takes its strikers, covers and accessories from their runs.
void CatalogSnapshot::buildArticleLinks()
{
    // Entries 0..n-1 mirror m_articles, so m_articleById's positions index m_articleLinks
    // directly.
    m_articleLinks.assign(m_articles.size(), ArticleLinks{});
    for (std::size_t i = 0; i < m_articles.size(); ++i)
        m_articleLinks[i].Article = &m_articles[i];
    // member is a pointer to one span field of ArticleLinks, which lets the same loop fill
    // Strikers, Covers or Accessories from matching runs.
    const auto assign = [this](const auto &runs, const auto &rows, auto member) {
        for (const auto &[id, run] : runs)
            if (const auto it = m_articleById.find(id); it != m_articleById.end())
                m_articleLinks[it->second].*member = std::span(rows).subspan(run.first, run.count);
    };
    assign(m_strikersByArticle, m_strikers, &ArticleLinks::Strikers);
    assign(m_coversByArticle, m_covers, &ArticleLinks::Covers);
    assign(m_accessoriesByArticle, m_accessories, &ArticleLinks::Accessories);

    const auto entriesOf = [this](const auto &rows, auto articleOf) {
        std::vector<quint32> entries;
        entries.reserve(rows.size());
        for (const auto &row : rows) {
            const QString &id = articleOf(row);
            // Rows naming a catalog article share that article's entry.
            if (const auto it = m_articleById.find(id); it != m_articleById.end()) {
                entries.push_back(it->second);
                continue;
            }
            // The first reference to an unknown code appends one entry, and later rows reuse its
            // index, as for elements.
            const auto [it, added] = m_articleLinksOutsideCatalog.try_emplace(id, quint32(m_articleLinks.size()));
            if (added)
                m_articleLinks.push_back(lookUpArticleLinks(id));
            entries.push_back(it->second);
        }
        return entries;
    };
    // Each variant resolves through its CatalogID. Covers and accessories resolve through their
    // AccessoryID, which is the article they add, not their owner's CatalogID.
    m_variantArticles = entriesOf(m_elementArticles, [](const ElementArticleRow &r) -> const QString & {
        return r.CatalogID;
    });
    m_coverArticles = entriesOf(m_covers, [](const CoverRow &r) -> const QString & { return r.AccessoryID; });
    m_accessoryArticles = entriesOf(m_accessories, [](const AccessoryRow &r) -> const QString & {
        return r.AccessoryID;
    });
}

CatalogSnapshot::ArticleLinks CatalogSnapshot::lookUpArticleLinks(const QString &id) const
{
    // Every part is looked up by code through the indexes, with a null Article when the code has
    // no catalog row.
    return ArticleLinks{article(id), strikersOfArticle(id), coversOfArticle(id), accessoriesOfArticle(id)};
}

CatalogSnapshot::ArticleLinks CatalogSnapshot::articleLinks(const QString &id) const
{
    // A catalog article returns its precomputed entry. Any other code is looked up on each call,
    // which gives the same values the outside entries hold.
    if (const auto it = m_articleById.find(id); it != m_articleById.end())
        return m_articleLinks[it->second];
    return lookUpArticleLinks(id);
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
    // Linear scan over the complect's sides; the first row with that Side wins.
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
    // Linear over the rows of this PropKey only, since properties were grouped by PropKey.
    return std::any_of(rows.begin(), rows.end(), [id](const PropertyRow &r) { return r.ID == id; });
}

bool CatalogSnapshot::hasPropertyInRange(int propKey, int fromId, int toIdExclusive) const
{
    const auto rows = propertiesOfKey(propKey);
    // The range is half-open. With fromId 10 and toIdExclusive 20, IDs 10 to 19 match; when fromId
    // is at least toIdExclusive, nothing matches.
    return std::any_of(rows.begin(), rows.end(),
                       [&](const PropertyRow &r) { return r.ID >= fromId && r.ID < toIdExclusive; });
}

} // namespace zxf
