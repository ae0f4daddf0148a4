#include "OrderFilePath.h"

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

} // namespace

QString EncodeOrderFile(const QString &ordersDir, const QString &fileName)
{
    return EncodeDirPath(QDir::toNativeSeparators(ordersDir), QDir::toNativeSeparators(fileName));
}

QString ResolveOrderFile(const QString &ordersDir, const QString &stored)
{
    // Stored names may use either separator, whatever system wrote them.
    QString path = stored;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return matchCase(DecodeDirPath(QDir::toNativeSeparators(ordersDir), QDir::toNativeSeparators(path)));
}

} // namespace zxf
