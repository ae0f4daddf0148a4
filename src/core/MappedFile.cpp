#include "core/MappedFile.h"

#include "core/Error.h"

#include <QDir>

namespace zxf {

namespace {

constexpr qint64 ReadChunk = qint64(1) << 20;

} // namespace

MappedFile::MappedFile(const QString &fileName, qint64 maxSize) : m_file(fileName)
{
    if (!m_file.open(QIODevice::ReadOnly))
        fail(m_file.errorString());
    m_stamp = FilePlatform::stampOf(m_file.handle());
    if (m_stamp.regular && m_stamp.size > maxSize)
        fail(QStringLiteral("файл слишком велик (%1 байт)").arg(m_stamp.size));
    if (!m_stamp.regular || m_stamp.size == 0 || !map(m_stamp.size))
        read(maxSize);
}

MappedFile::~MappedFile()
{
    if (m_guard < 0)
        return;
    m_file.unmap(const_cast<uchar *>(reinterpret_cast<const uchar *>(m_bytes.data())));
    FilePlatform::releaseMapping(m_guard);
}

bool MappedFile::map(qint64 size)
{
    uchar *start = m_file.map(0, size);
    if (!start)
        return false;
    m_guard = FilePlatform::guardMapping(start, size);
    if (m_guard < 0) {
        m_file.unmap(start);
        return false;
    }
    m_bytes = QByteArrayView(start, size);
    return true;
}

// A regular file is read up to the size it had when opened (a change shows in
// requireUnchanged); anything else until it ends, refused once it passes the limit, so that a
// device or pipe that never ends cannot grow the buffer without end.
void MappedFile::read(qint64 maxSize)
{
    const qint64 limit = m_stamp.regular ? m_stamp.size : maxSize + 1;
    if (m_stamp.regular)
        m_read.reserve(qsizetype(limit));
    while (m_read.size() < limit) {
        const qsizetype have = m_read.size();
        const qint64 want = std::min(ReadChunk, limit - have);
        m_read.resize(have + qsizetype(want));
        const qint64 got = m_file.read(m_read.data() + have, want);
        m_read.resize(have + qsizetype(std::max<qint64>(got, 0)));
        if (got < 0)
            fail(m_file.errorString());
        if (got == 0)
            break;
    }
    if (m_read.size() > maxSize)
        fail(QStringLiteral("файл слишком велик (больше %1 байт)").arg(maxSize));
    m_bytes = m_read;
}

void MappedFile::requireUnchanged() const
{
    // What is not a regular file (a pipe, a device) was read whole into memory of its own;
    // its writer touching it meanwhile changes nothing that was read.
    if (!m_stamp.regular)
        return;
    if ((m_guard >= 0 && FilePlatform::mappingWasCut(m_guard)) || FilePlatform::stampOf(m_file.handle()) != m_stamp)
        fail(QStringLiteral("файл изменился во время чтения"));
}

void MappedFile::fail(const QString &reason) const
{
    throw Error(QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(m_file.fileName()), reason));
}

} // namespace zxf
