/*
 * Moves an order file into a folder under a free ".zfo" name. Move first confirms that an existing
 * source is something the order reader accepts. It then creates and hides the folder when needed,
 * picks a name with TargetName, and renames the file, falling back to copy and delete across file
 * systems. Failures are raised as zxf::Error carrying the system error code.
 */
#include "OrderFileMover.h"

#include "Order.h"
#include "VersionPolicy.h"
#include "config/HiddenFolder.h"
#include "core/Error.h"
#include "core/TextUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <system_error>

namespace zxf {

namespace {

// Highest numbered "~n" suffix TargetName tries before it returns the next number without checking
// it.
constexpr int MaxSuffix = 9999;

// The move itself, across file systems too; the system's error code on failure.
std::error_code moveFile(const QString &from, const QString &to)
{
    std::error_code code;
    std::filesystem::rename(std::filesystem::path(from.toStdU16String()), std::filesystem::path(to.toStdU16String()),
                            code);
    // Only a cross-device rename falls back to copying; any other outcome, success included, is
    // returned as it is.
    if (code != std::errc::cross_device_link)
        return code;
    if (!QFile::copy(from, to))
        return std::make_error_code(std::errc::io_error);
    if (!QFile::remove(from)) {
        // The copy is removed when the source cannot be, so the file is not left in both places.
        QFile::remove(to);
        return std::make_error_code(std::errc::permission_denied);
    }
    return {};
}

// Whatever a registry row names, only a file the order reader takes for an order (of any
// version) leaves its place.
bool isOrderFile(const QString &fileName)
{
    if (!QFileInfo(fileName).isFile())
        return false;
    TzxfOrder order;
    FixedVersionPolicy quiet(false);
    // A newer file or a declined conversion still counts as an order; only a failed read does not.
    // The quiet policy keeps message boxes away from this check.
    return order.ReadFile(fileName, quiet).status != FileLoadResult::Status::Failed;
}

} // namespace

QString OrderFileMover::TargetName(const QString &fileName, const QString &folder)
{
    // Backslashes become slashes so that QFileInfo finds the name in Windows-style paths too.
    // "A.B.zfo" keeps "A.B" after the truncate below, and any dots left become underscores.
    QString base = QFileInfo(QString(fileName).replace(QLatin1Char('\\'), QLatin1Char('/'))).fileName();
    const qsizetype dot = base.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0)
        base.truncate(dot);
    base = MakeSafeFileName(base, QLatin1Char('_')).replace(QLatin1Char('.'), QLatin1Char('_'));
    const QDir dir(folder);
    const QString first = dir.filePath(base + QStringLiteral(".zfo"));
    if (!QFileInfo::exists(first))
        return first;
    // If "A.zfo" exists, "A~1.zfo" is tried next, then "A~2.zfo", and so on.
    for (int i = 1; i <= MaxSuffix; ++i) {
        const QString candidate = dir.filePath(QStringLiteral("%1~%2.zfo").arg(base).arg(i));
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
    return dir.filePath(QStringLiteral("%1~%2.zfo").arg(base).arg(MaxSuffix + 1));
}

QString OrderFileMover::Move(const QString &fileName, const QString &folder)
{
    if (folder.isEmpty())
        return {};
    // A missing source skips the order check, and the rename below then reports its error.
    if (QFileInfo::exists(fileName) && !isOrderFile(fileName))
        throw Error(QStringLiteral("Файл %1 не является файлом заказа и не был перенесен!")
                        .arg(QDir::toNativeSeparators(fileName)));
    if (!QFileInfo(folder).isDir()) {
        // A folder that cannot be created shows up as a failed move below.
        QDir().mkpath(folder);
        try {
            HideFolder(folder);
        } catch (const Error &) {
            // The hidden mark only helps file managers; the move still goes on.
        }
    }
    const QString target = TargetName(fileName, folder);
    // A nonzero error code raises with its number and both paths. On success, the new path is
    // returned.
    if (const std::error_code code = moveFile(fileName, target))
        throw Error(QStringLiteral("Ошибка %1 переноса файла\r\n%2\r\nв %3!")
                        .arg(code.value())
                        .arg(QDir::toNativeSeparators(fileName), QDir::toNativeSeparators(target)));
    return target;
}

} // namespace zxf
