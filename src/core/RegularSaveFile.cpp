/*
 * The target is checked before QSaveFile opens its temporary file, so a refused non-regular target
 * leaves nothing written.
 */
#include "core/RegularSaveFile.h"

#include <QFileInfo>

namespace zxf {

bool RegularSaveFile::open(OpenMode mode)
{
    const QFileInfo target(fileName());
    if (target.exists() && !target.isFile()) {
        setErrorString(QStringLiteral("это не обычный файл"));
        return false;
    }
    return QSaveFile::open(mode);
}

} // namespace zxf
