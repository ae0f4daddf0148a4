#include "OrderFilePath.h"

#include "core/Error.h"
#include "core/TextUtils.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace zxf {

namespace {

// The entry of folder whose name equals name without regard to letter case; empty if none.
QString findEntry(const QString &folder, const QString &name)
{
    const QStringList entries = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System
                                                       | QDir::NoDotAndDotDot);
    const auto match = std::find_if(entries.begin(), entries.end(), [&](const QString &entry) {
        return entry.compare(name, Qt::CaseInsensitive) == 0;
    });
    return match == entries.end() ? QString() : *match;
}

QString matchCase(const QString &path)
{
    const QString clean = QDir::cleanPath(QDir::fromNativeSeparators(path));
    if (clean.isEmpty() || QFileInfo::exists(clean))
        return clean;
    const QStringList parts = clean.split(QLatin1Char('/'));
    QString current = parts.first().isEmpty() ? QStringLiteral("/") : parts.first();
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QString base = current.endsWith(QLatin1Char('/')) ? current : current + QLatin1Char('/');
        QString next = base + parts.at(i);
        if (!QFileInfo::exists(next)) {
            const QString entry = findEntry(current, parts.at(i));
            if (entry.isEmpty())
                return clean;
            next = base + entry;
        }
        current = next;
    }
    return current;
}

// The path of a stored name below the folder, cleaned ("a/b.zfo370"); empty when it leads
// out of the folder. Stored names may use either separator, whatever system wrote them, and
// a full path names the folder without regard to letter case, as it was encoded.
QString pathBelow(const QString &folder, const QString &stored)
{
    QString path = QDir::fromNativeSeparators(QString(stored).replace(QLatin1Char('\\'), QLatin1Char('/')));
    if (path.startsWith(QLatin1Char('%'))) {
        path.remove(0, 1);
    } else {
        path = QDir::cleanPath(path);
        if (!path.startsWith(folder + QLatin1Char('/'), Qt::CaseInsensitive))
            return {};
        path.remove(0, folder.size() + 1);
    }
    while (path.startsWith(QLatin1Char('/')))
        path.remove(0, 1);
    path = QDir::cleanPath(path);
    const bool leavesFolder = path == QLatin1String("..") || path.startsWith(QLatin1String("../"));
    if (path.isEmpty() || path == QLatin1String(".") || leavesFolder || QDir::isAbsolutePath(path))
        return {};
    return path;
}

// Whether a link below the folder (the path's first folderSize characters) leads out of it.
// The real paths are compared only when there is a link: most order files have none.
bool leadsOutThroughALink(const QString &path, qsizetype folderSize)
{
    for (QString part = path; part.size() > folderSize; part.truncate(part.lastIndexOf(QLatin1Char('/')))) {
        if (!QFileInfo(part).isSymLink())
            continue;
        const QString real = QFileInfo(path).canonicalFilePath();
        const QString realFolder = QFileInfo(path.left(folderSize)).canonicalFilePath();
        return !real.isEmpty() && (realFolder.isEmpty() || !real.startsWith(realFolder + QLatin1Char('/')));
    }
    return false;
}

Error outsideOrdersFolder(const QString &ordersDir, const QString &stored)
{
    return Error(QStringLiteral("Файл заказа \"%1\" находится вне папки заказов %2!")
                     .arg(stored, QDir::toNativeSeparators(ordersDir)));
}

} // namespace

QString EncodeOrderFile(const QString &ordersDir, const QString &fileName)
{
    return EncodeDirPath(QDir::toNativeSeparators(ordersDir), QDir::toNativeSeparators(fileName));
}

QString ResolveOrderFile(const QString &ordersDir, const QString &stored)
{
    const QString folder = QDir::cleanPath(QDir::fromNativeSeparators(NormalizeDir(ordersDir)));
    const QString rest = pathBelow(folder, stored);
    if (folder.isEmpty() || rest.isEmpty())
        throw outsideOrdersFolder(ordersDir, stored);
    const QString path = matchCase(folder + QLatin1Char('/') + rest);
    if (leadsOutThroughALink(path, folder.size()))
        throw outsideOrdersFolder(ordersDir, stored);
    return path;
}

} // namespace zxf
