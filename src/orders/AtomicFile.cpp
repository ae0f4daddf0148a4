/*
 * Writes whole files through RegularSaveFile, a temporary file committed over the target only
 * after the content is complete, and reads them through a size-limited mapping. WritebackDevice
 * sits between the content writer and the save file. It forwards each write and, every 8 MiB,
 * flushes and asks the platform to start writing that range to disk. An optional process-wide
 * DeviceWrapper can be put in front of it. Any failure cancels the save file and raises zxf::Error
 * prefixed with the file's name.
 */
#include "AtomicFile.h"

#include "core/Error.h"
#include "core/MappedFile.h"
#include "core/FilePlatform.h"
#include "core/SpecStream.h"

#include <QDir>
#include "core/RegularSaveFile.h"

namespace zxf {

namespace {

AtomicFile::DeviceWrapper &deviceWrapper()
{
    static AtomicFile::DeviceWrapper wrapper;
    return wrapper;
}

QString describe(const QString &fileName, const QString &reason)
{
    return QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(fileName), reason);
}

// Passes the writes on to the file and has the system start putting every few megabytes on
// disk while the rest is still being composed, so that the commit's flush finds little left.
class WritebackDevice final : public QIODevice
{
public:
    // The device is opened unbuffered, so each write reaches writeData at once and the byte counts
    // match the file.
    explicit WritebackDevice(QSaveFile &file) : m_file(file) { open(QIODevice::WriteOnly | QIODevice::Unbuffered); }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 size) override
    {
        const qint64 written = m_file.write(data, size);
        if (written < 0) {
            setErrorString(m_file.errorString());
            return -1;
        }
        m_written += written;
        // A range starts once 8 MiB have gathered since the last start, for example at 8 and 16
        // MiB. When the flush fails, no range is started and the bytes are taken up by a later
        // write.
        if (m_written - m_started >= WritebackStep && m_file.flush()) {
            FilePlatform::startWriteback(m_file.handle(), m_started, m_written - m_started);
            m_started = m_written;
        }
        return written;
    }

private:
    static constexpr qint64 WritebackStep = qint64(8) << 20;
    QSaveFile &m_file;
    qint64 m_written = 0;
    qint64 m_started = 0;
};

} // namespace

QByteArray AtomicFile::readAll(const QString &fileName)
{
    const MappedFile file(fileName, MaxFileSize);
    QByteArray data = file.bytes().toByteArray();
    file.requireUnchanged();
    return data;
}

void AtomicFile::write(const QString &fileName, const QByteArray &data)
{
    write(fileName, [&data](QIODevice &device) { SpecStream::writeAll(device, data); });
}

void AtomicFile::write(const QString &fileName, const ContentWriter &writeContent)
{
    RegularSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        throw Error(describe(fileName, file.errorString()));
    try {
        WritebackDevice writeback(file);
        if (deviceWrapper()) {
            std::unique_ptr<QIODevice> device = deviceWrapper()(writeback);
            // A wrapper may return an unopened device; it is opened for writing here before any
            // content goes in.
            if (!device->isOpen() && !device->open(QIODevice::WriteOnly))
                throw Error(device->errorString());
            writeContent(*device);
        } else {
            writeContent(writeback);
        }
    } catch (const Error &e) {
        // Cancelling drops the temporary file and leaves the target untouched; the error is
        // re-raised with the file name in front, while other exceptions pass on unchanged.
        file.cancelWriting();
        throw Error(describe(fileName, e.message()));
    } catch (...) {
        file.cancelWriting();
        throw;
    }
    // Only a successful commit replaces the target; a failed one raises with the save file's
    // reason.
    if (!file.commit())
        throw Error(describe(fileName, file.errorString()));
}

void AtomicFile::setDeviceWrapper(DeviceWrapper wrapper)
{
    deviceWrapper() = std::move(wrapper);
}

} // namespace zxf
