#pragma once

#include <QString>

namespace zxf {

// The hidden attribute of a folder. On Windows the file attribute; elsewhere the folder's
// name as a line of the ".hidden" file in its parent folder, which file managers honour.
bool IsFolderHidden(const QString &folder);
// Raises zxf::Error when the attribute cannot be set.
void HideFolder(const QString &folder);

} // namespace zxf
