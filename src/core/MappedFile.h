#pragma once

#include "core/FilePlatform.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QString>

namespace zxf {

// The whole content of a file, for reading. A regular file is mapped into memory, which
// spares copying it into a buffer of its own; what cannot be mapped (an empty or special
// file, a file system without mappings) is read instead, up to the same limit.
//
// The mapped bytes are the file itself: when another program changes the file while it is
// read, requireUnchanged() refuses the read. Pages past the end of a file cut short read as
// zeros meanwhile, so such a read fails cleanly instead of ending the program.
class MappedFile
{
public:
    // Raises zxf::Error naming the file when it cannot be opened or is larger than maxSize.
    MappedFile(const QString &fileName, qint64 maxSize);
    ~MappedFile();
    MappedFile(const MappedFile &) = delete;
    MappedFile &operator=(const MappedFile &) = delete;

    QByteArrayView bytes() const { return m_bytes; }
    bool isMapped() const { return m_guard >= 0; }
    // Raises zxf::Error when a regular file's size or time of last write is no longer what it
    // was when opened, or a mapped page had to be replaced by zeros.
    void requireUnchanged() const;

private:
    bool map(qint64 size);
    void read(qint64 maxSize);
    [[noreturn]] void fail(const QString &reason) const;

    QFile m_file;
    FilePlatform::FileStamp m_stamp;
    QByteArray m_read; // the content of a file that is not mapped
    QByteArrayView m_bytes;
    int m_guard = -1;
};

} // namespace zxf
