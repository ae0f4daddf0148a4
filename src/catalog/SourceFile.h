#pragma once

#include "core/Error.h"

#include <QString>

#include <cstdio>
#include <memory>

namespace zxf {

// A vendor table file opened for binary reading. Only a regular file (or a link to one) is
// accepted: a folder, a pipe, a device or a link that leads nowhere is refused before anything
// is read, and opening never waits on a pipe. The size is the one the file had when opened.
struct SourceFile
{
    struct Closer
    {
        void operator()(std::FILE *file) const { std::fclose(file); }
    };

    std::unique_ptr<std::FILE, Closer> file;
    qint64 size = 0;

    // Raises zxf::Error naming the file ("FrnSet.csv: не обычный файл").
    static SourceFile open(const QString &path);
    // The error for a path that is no regular file.
    static Error notRegular(const QString &path);

    // Reads `length` bytes from `offset` on; false when the file ends before or reading fails.
    bool readAt(qint64 offset, char *data, qsizetype length);
};

} // namespace zxf
