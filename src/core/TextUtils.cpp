#include "TextUtils.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace zxf {

namespace {

// Stored folders come from Windows installations as well as from this one: both separators
// count when a path is read.
bool IsSeparator(QChar c) { return c == QLatin1Char('\\') || c == QLatin1Char('/'); }

// "C:" at the start of a Windows path is a folder part of its own ("C:name.ext").
bool IsDriveColon(const QString &path, qsizetype i)
{
    return i == 1 && path.at(1) == QLatin1Char(':') && path.at(0).isLetter();
}

// Index just past the folder part of a path (0 when there is none).
qsizetype FolderLength(const QString &path)
{
    for (qsizetype i = path.size() - 1; i >= 0; --i) {
        if (IsSeparator(path.at(i)) || IsDriveColon(path, i))
            return i + 1;
    }
    return 0;
}

// Index of the extension's dot within the file name, or the end when there is none.
qsizetype ExtensionStart(const QString &path, qsizetype nameStart)
{
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    return dot >= nameStart ? dot : path.size();
}

QString WithNativeSeparators(QString path)
{
    const QChar native = QDir::separator();
    for (QChar &c : path) {
        if (IsSeparator(c))
            c = native;
    }
    return path;
}

// The items of a separated list; an empty text has none.
QStringList SplitItems(const QString &text, const QString &separators)
{
    QStringList items;
    if (text.isEmpty())
        return items;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (separators.contains(text.at(i))) {
            items << text.mid(start, i - start);
            start = i + 1;
        }
    }
    items << text.mid(start);
    return items;
}

} // namespace

QString NormalizeDir(const QString &dir)
{
    QString result = dir.trimmed();
    if (!result.isEmpty() && IsSeparator(result.back()))
        result.chop(1);
    return result;
}

QString FilePart(const QString &path, bool withFolder, bool withName, bool withExtension)
{
    const qsizetype nameStart = FolderLength(path);
    const qsizetype extStart = ExtensionStart(path, nameStart);
    const QString folder = path.left(nameStart);
    const QString name = path.mid(nameStart, extStart - nameStart);
    const QString extension = path.mid(extStart);

    if (withFolder && !withName && withExtension)
        return QString(); // an extension without its name makes no path
    QString result;
    if (withFolder)
        result += folder;
    if (withName)
        result += name;
    if (withExtension)
        result += extension;
    return result;
}

QString RemoveBlanks(const QString &text)
{
    QString result = text;
    result.remove(QLatin1Char(' '));
    return result.isEmpty() ? QStringLiteral("0") : result;
}

QString ReplaceText(const QString &source, const QString &search, const QString &replacement,
                    bool ignoreCase, bool firstOnly)
{
    if (search == replacement)
        return source;
    if (source == search)
        return replacement;
    if (search.isEmpty())
        return source; // nothing to look for
    // Case-insensitive matching compares characters case-folded one by one, so the matched
    // span in the source has the same length as the search text.
    const Qt::CaseSensitivity cs = ignoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive;
    QString result;
    qsizetype from = 0;
    for (;;) {
        const qsizetype hit = source.indexOf(search, from, cs);
        if (hit < 0)
            break;
        result += QStringView(source).mid(from, hit - from);
        result += replacement;
        from = hit + search.size();
        if (firstOnly)
            break;
    }
    result += QStringView(source).mid(from);
    return result;
}

int ItemCount(const QString &text, const QString &separators)
{
    if (text.isEmpty())
        return 0;
    int count = 1;
    for (QChar c : text) {
        if (separators.contains(c))
            ++count;
    }
    return count;
}

QString GetItem(const QString &text, int n, const QString &separators, bool trim)
{
    const QStringList items = SplitItems(text, separators);
    if (n < 1 || n > items.size())
        return QString();
    const QString &item = items.at(n - 1);
    return trim ? item.trimmed() : item;
}

bool HasItem(const QString &text, const QString &item, const QString &separators)
{
    const QStringList items = SplitItems(text, separators);
    return std::any_of(items.cbegin(), items.cend(),
                       [&item](const QString &candidate) { return candidate.trimmed() == item; });
}

QString AddUniqueItem(const QString &list, const QString &item, const QString &separator, bool unique)
{
    if (list.isEmpty())
        return item;
    if (unique && HasItem(list, item, separator))
        return list;
    return list + separator + item;
}

QString PadLeft(const QString &text, int width, bool trim, QChar pad)
{
    if (width <= 0)
        return QString();
    const QString base = trim ? text.trimmed() : text;
    return base.rightJustified(width, pad).right(width);
}

QString PadRight(const QString &text, int width, bool trim, QChar pad)
{
    if (width <= 0)
        return QString();
    const QString base = trim ? text.trimmed() : text;
    return base.leftJustified(width, pad, true);
}

QString MakeSafeFileName(const QString &text, QChar replacement)
{
    static const QString unsafe = QStringLiteral("\\/:*?,;\"`!(){}[]<>|%'");
    QString result = text;
    for (QChar &c : result) {
        if (unsafe.contains(c))
            c = replacement;
    }
    return result;
}

int StrToIntSafe(const QString &text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok, 10);
    return ok ? value : 0;
}

QString EncodeDirPath(const QString &folder, const QString &path)
{
    // The folder is recognised without regard to letter case; the stored path keeps its own
    // case so that it still names the file on a case-sensitive file system.
    if (path.startsWith(QLatin1Char('%')))
        return WithNativeSeparators(path);
    // A folder given with its trailing separator means the same folder; an empty folder
    // would turn every absolute path into a relative one.
    const QString dir = WithNativeSeparators(NormalizeDir(folder));
    const QString native = WithNativeSeparators(path);
    const qsizetype restStart = dir.size() + 1;
    if (!dir.isEmpty() && native.size() > restStart && native.startsWith(dir, Qt::CaseInsensitive)
        && IsSeparator(native.at(dir.size())))
        return QLatin1Char('%') + native.mid(restStart);
    return native;
}

QString DecodeDirPath(const QString &folder, const QString &path)
{
    if (!path.startsWith(QLatin1Char('%')))
        return WithNativeSeparators(path);
    QString rest = path.mid(1);
    if (!rest.isEmpty() && IsSeparator(rest.front()))
        rest.remove(0, 1);
    return WithNativeSeparators(NormalizeDir(folder) + QDir::separator() + rest);
}

QString ResolvePathCase(const QString &path)
{
    const QString native = WithNativeSeparators(path);
    if (native.isEmpty() || QFileInfo::exists(native))
        return native;
    // Paths written on a case-insensitive system (or stored upper-cased by older versions)
    // are matched part by part without regard to letter case.
    const QStringList parts = native.split(QDir::separator(), Qt::KeepEmptyParts);
    QString current = parts.first().isEmpty() ? QString(QDir::separator()) : parts.first();
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QString &part = parts.at(i);
        if (part.isEmpty())
            continue;
        QString next = current.endsWith(QDir::separator()) ? current + part : current + QDir::separator() + part;
        if (!QFileInfo::exists(next)) {
            const QStringList entries = QDir(current).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
            const auto match = std::find_if(entries.begin(), entries.end(), [&](const QString &e) {
                return e.compare(part, Qt::CaseInsensitive) == 0;
            });
            if (match == entries.end())
                return native;
            next = current.endsWith(QDir::separator()) ? current + *match : current + QDir::separator() + *match;
        }
        current = next;
    }
    return current;
}

} // namespace zxf
