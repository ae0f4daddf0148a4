#pragma once

#include <QString>

namespace zxf {

// Moves an order file out of the registry into the recycled or the archive folder. The file
// is named after the order file without its folder and last extension, with every character
// that is unsafe in a file name (and the full stop) replaced by "_", and gets the extension
// ".zfo"; a name already taken gets "~1", "~2", ... up to "~9999" before the extension.
class OrderFileMover
{
public:
    // The name the file would get in folder.
    static QString TargetName(const QString &fileName, const QString &folder);
    // Creates the folder (hidden) when missing and moves the file; returns the new name.
    // Nothing happens for an empty folder setting (returns empty). A file the order reader
    // does not take for an order is refused, and a failed move raises
    // "Ошибка %d переноса файла\r\n%s\r\nв %s!"; either leaves the file where it was.
    static QString Move(const QString &fileName, const QString &folder);
};

} // namespace zxf
