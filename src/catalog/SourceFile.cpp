/*
 * Opens a table file and reads byte ranges from it at given offsets. open refuses anything that
 * fstat does not report as a regular file, records its size at that moment, and wraps the handle
 * in a FILE that the SourceFile owns. readAt seeks and reads the whole range, or returns false.
 * The Windows and POSIX branches do the same work with each platform's own calls.
 */
#include "catalog/SourceFile.h"

#include "core/Error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

#ifdef Q_OS_WIN
#include <sys/stat.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace zxf {

namespace {

[[noreturn]] void notOpened(const QString &path, const QString &reason)
{
    throw Error(QStringLiteral("%1: не удалось открыть файл (%2)").arg(QFileInfo(path).fileName(), reason));
}

} // namespace

Error SourceFile::notRegular(const QString &path)
{
    return Error(QStringLiteral("%1: не обычный файл").arg(QFileInfo(path).fileName()));
}

#ifdef Q_OS_WIN

SourceFile SourceFile::open(const QString &path)
{
    // A folder or another kind of non-file is refused before it is opened; the fstat after opening
    // checks again.
    if (!QFileInfo(path).isFile())
        throw notRegular(path);
    const auto native = reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(path).utf16());
    SourceFile source;
    source.file.reset(_wfopen(native, L"rb"));
    if (!source.file)
        notOpened(path, QString::fromLocal8Bit(std::strerror(errno)));
    struct _stat64 status;
    if (_fstat64(_fileno(source.file.get()), &status) != 0 || !(status.st_mode & _S_IFREG))
        throw notRegular(path);
    source.size = status.st_size;
    return source;
}

bool SourceFile::readAt(qint64 offset, char *data, qsizetype length)
{
    return _fseeki64(file.get(), offset, SEEK_SET) == 0 && std::fread(data, 1, size_t(length), file.get()) == size_t(length);
}

#else

SourceFile SourceFile::open(const QString &path)
{
    // Without O_NONBLOCK opening a pipe waits for a writer; the flag means nothing to a
    // regular file, the only kind read on.
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        // A link whose target is missing fails with ENOENT, and it is reported as not a regular
        // file rather than as a missing one.
        if (errno == ENOENT && QFileInfo(path).isSymLink())
            throw notRegular(path);
        notOpened(path, QString::fromLocal8Bit(std::strerror(errno)));
    }
    struct stat status;
    // No FILE owns the descriptor until fdopen succeeds, so each failure path before that point
    // closes it itself.
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        throw notRegular(path);
    }
    SourceFile source;
    source.file.reset(::fdopen(descriptor, "rb"));
    if (!source.file) {
        ::close(descriptor);
        notOpened(path, QString::fromLocal8Bit(std::strerror(errno)));
    }
    source.size = status.st_size;
    return source;
}

bool SourceFile::readAt(qint64 offset, char *data, qsizetype length)
{
    // A read cut short by the end of the file returns false, so a range past the end never counts
    // as read.
    return ::fseeko(file.get(), off_t(offset), SEEK_SET) == 0 && std::fread(data, 1, size_t(length), file.get()) == size_t(length);
}

#endif

} // namespace zxf
