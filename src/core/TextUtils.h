#pragma once

#include <QString>

namespace zxf {

// Folder value trimmed of blanks, with one trailing separator removed.
QString NormalizeDir(const QString &dir);
// The selected parts of a file path (folder keeps its trailing separator, extension its dot).
QString FilePart(const QString &path, bool withFolder, bool withName, bool withExtension);
// Every blank removed; an empty result becomes "0" (used before converting a number text).
QString RemoveBlanks(const QString &text);
QString ReplaceText(const QString &source, const QString &search, const QString &replacement,
                    bool ignoreCase, bool firstOnly);
int ItemCount(const QString &text, const QString &separators);
QString GetItem(const QString &text, int n, const QString &separators, bool trim);
bool HasItem(const QString &text, const QString &item, const QString &separators);
QString AddUniqueItem(const QString &list, const QString &item, const QString &separator, bool unique);
QString PadLeft(const QString &text, int width, bool trim, QChar pad = QLatin1Char(' '));
QString PadRight(const QString &text, int width, bool trim, QChar pad = QLatin1Char(' '));
QString MakeSafeFileName(const QString &text, QChar replacement);
int StrToIntSafe(const QString &text);
// Paths stored relative to a data folder with a leading "%". The folder is recognised without
// regard to letter case; the rest of the path keeps its case. Both separators are accepted.
QString EncodeDirPath(const QString &folder, const QString &path);
QString DecodeDirPath(const QString &folder, const QString &path);
// The path itself when it exists; otherwise the existing path that matches it part by part
// without regard to letter case, or the path unchanged when there is none.
QString ResolvePathCase(const QString &path);

} // namespace zxf
