#pragma once

#include "engine/MatListItem.h"

#include <QString>
#include <vector>

namespace zxf {

class CatalogSnapshot;

using TzxfMatList = std::vector<TzxfMatListItem>;

// Copies every field through the value stream, as the order files hold a material line. A
// failure shows "Ошибка копирования материала!\r\n(%s)", leaves the target partly filled and
// returns false.
bool CopyMatItem(TzxfMatListItem &target, const TzxfMatListItem &source);

// Index of the first line whose Code equals code exactly (letter case counts); -1 if none.
int FindMatItem(const TzxfMatList &list, const QString &code);

// Ascending by Code, comparing the code page 1251 bytes.
void SortMatListByCode(TzxfMatList &list);
// Ascending by the article's catalog name, comparing the code page 1251 bytes. An article
// missing from the catalog raises the lookup's message.
void SortMatListByName(TzxfMatList &list, const CatalogSnapshot &catalog);

} // namespace zxf
