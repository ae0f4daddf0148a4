#include "MaterialList.h"

#include "catalog/CatalogLookups.h"
#include "core/Cp1251.h"
#include "core/Error.h"
#include "core/Messages.h"
#include "core/SpecStream.h"

#include <algorithm>

namespace zxf {

bool CopyMatItem(TzxfMatListItem &target, const TzxfMatListItem &source)
{
    try {
        SpecStream stream;
        source.SaveToStream(stream);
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
    // Look every name up once; a missing article raises before the list changes.
    std::vector<std::pair<QString, TzxfMatListItem>> keyed;
    keyed.reserve(list.size());
    for (TzxfMatListItem &item : list)
        keyed.emplace_back(GetArticleName(catalog, item.Code), std::move(item));
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto &a, const auto &b) { return Cp1251Compare(a.first, b.first) < 0; });
    for (std::size_t i = 0; i < keyed.size(); ++i)
        list[i] = std::move(keyed[i].second);
}

} // namespace zxf
