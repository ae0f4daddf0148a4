/*
 * Reads and sets a folder's hidden flag. On Windows it uses the file attribute; elsewhere a folder
 * counts as hidden when its name starts with a dot or stands on a line of the parent's ".hidden"
 * list, and hiding appends the name to that list. Reading never raises, while hiding raises Error
 * when it fails.
 */
#include "HiddenFolder.h"

#include "core/Error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include "core/RegularSaveFile.h"

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace zxf {

#ifdef Q_OS_WIN

bool IsFolderHidden(const QString &folder)
{
    const DWORD attributes = GetFileAttributesW(reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(folder).utf16()));
    // A folder whose attributes cannot be read, for example a missing one, counts as not hidden.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_HIDDEN);
}

void HideFolder(const QString &folder)
{
    const auto path = reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(folder).utf16());
    const DWORD attributes = GetFileAttributesW(path);
    // The hidden bit is OR-ed into the existing attributes, so the others are kept.
    if (attributes == INVALID_FILE_ATTRIBUTES || !SetFileAttributesW(path, attributes | FILE_ATTRIBUTE_HIDDEN))
        throw Error(QStringLiteral("Не удалось сделать скрытой папку %1").arg(QDir::toNativeSeparators(folder)));
}

#else

namespace {

QString hiddenListPath(const QString &folder)
{
    // cleanPath drops a trailing separator first, so "/a/b/" gives the list "/a/.hidden" and the
    // name "b".
    return QFileInfo(QDir::cleanPath(folder)).absolutePath() + QStringLiteral("/.hidden");
}

QString folderName(const QString &folder) { return QFileInfo(QDir::cleanPath(folder)).fileName(); }

QByteArray readHiddenList(const QString &listPath)
{
    QFile file(listPath);
    // A missing list counts as empty and is created by HideFolder; an existing list that cannot be
    // read raises.
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Не удалось прочитать файл %1: %2").arg(listPath, file.errorString()));
    return file.readAll();
}

bool listHasName(const QByteArray &list, const QString &name)
{
    const QByteArray wanted = name.toUtf8();
    // Lines are trimmed, so surrounding spaces or a "\r" from Windows line ends still match; only
    // whole lines count.
    for (const QByteArray &line : list.split('\n'))
        if (line.trimmed() == wanted)
            return true;
    return false;
}

} // namespace

bool IsFolderHidden(const QString &folder)
{
    const QString name = folderName(folder);
    if (name.startsWith(QLatin1Char('.')))
        return true;
    QFile file(hiddenListPath(folder));
    return file.open(QIODevice::ReadOnly) && listHasName(file.readAll(), name);
}

void HideFolder(const QString &folder)
{
    const QString name = folderName(folder);
    const QString listPath = hiddenListPath(folder);
    QByteArray list = readHiddenList(listPath);
    // Dot-names are hidden already, and listed names are skipped, so the list never gains
    // duplicates.
    if (name.startsWith(QLatin1Char('.')) || listHasName(list, name))
        return;
    // Without this newline the name would be glued onto the list's unterminated last line.
    if (!list.isEmpty() && !list.endsWith('\n'))
        list += '\n';
    list += name.toUtf8() + '\n';
    RegularSaveFile file(listPath);
    if (!file.open(QIODevice::WriteOnly) || file.write(list) != list.size() || !file.commit())
        throw Error(QStringLiteral("Не удалось записать файл %1: %2").arg(listPath, file.errorString()));
}

#endif

} // namespace zxf
