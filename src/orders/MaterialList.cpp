/*
 * Helpers over a material list held as a vector of lines. One copies a line through the value
 * stream, one finds a line by code, and two stable sorts order the lines by code or by catalog
 * name, comparing code page 1251 bytes. The name sort looks every name up first, then moves whole
 * lines by a sorted index order, so lines with equal keys keep their relative order in both sorts.
 */
#include "MaterialList.h"

#include "catalog/CatalogLookups.h"
#include "core/Cp1251.h"
#include "core/Error.h"
#include "core/Messages.h"
#include "core/SpecStream.h"

#include <algorithm>
#include <numeric>

namespace zxf {

bool CopyMatItem(TzxfMatListItem &target, const TzxfMatListItem &source)
{
    try {
        SpecStream stream;
        source.SaveToStream(stream);
        // The stream is rewound so that the load starts at the first value the save wrote.
        stream.rewind();
        target.LoadFromStream(stream);
        return true;
    } catch (const Error &e) {
        ShowError(QStringLiteral("Ошибка копирования материала!\r\n(%1)").arg(e.message()));
    }
    return false;
}

int FindMatItem(const TzxfMatList &list, const QString &code)
{
    const auto found = std::find_if(list.begin(), list.end(),
                                    [&](const TzxfMatListItem &item) { return item.Code == code; });
    return found == list.end() ? -1 : int(found - list.begin());
}

void SortMatListByCode(TzxfMatList &list)
{
    std::stable_sort(list.begin(), list.end(), [](const TzxfMatListItem &a, const TzxfMatListItem &b) {
        return Cp1251Compare(a.Code, b.Code) < 0;
    });
}

void SortMatListByName(TzxfMatList &list, const CatalogSnapshot &catalog)
{
    // Look every name up once, before any line moves: a missing article raises with the list
    // as it was.
    std::vector<QString> names;
    names.reserve(list.size());
    for (const TzxfMatListItem &item : list)
        names.push_back(GetArticleName(catalog, item.Code));
    // Sorting indexes rather than lines keeps names[i] tied to line i. For example, names {"b",
    // "a", "b"} give the order {1, 0, 2}, and the two "b" lines stay in their original order.
    std::vector<std::size_t> order(list.size());
    std::iota(order.begin(), order.end(), std::size_t(0));
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return Cp1251Compare(names[a], names[b]) < 0; });
    TzxfMatList sorted;
    sorted.reserve(list.size());
    for (const std::size_t i : order)
        sorted.push_back(std::move(list[i]));
    list = std::move(sorted);
}

} // namespace zxf
