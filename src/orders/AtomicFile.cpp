#include "AtomicFile.h"

#include "core/Error.h"
#include "core/MappedFile.h"
#include "core/SpecStream.h"

#include <QDir>
#include <QSaveFile>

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
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        throw Error(describe(fileName, file.errorString()));
    try {
        if (deviceWrapper()) {
            std::unique_ptr<QIODevice> device = deviceWrapper()(file);
            if (!device->isOpen() && !device->open(QIODevice::WriteOnly))
                throw Error(device->errorString());
            writeContent(*device);
        } else {
            writeContent(file);
        }
    } catch (const Error &e) {
        file.cancelWriting();
        throw Error(describe(fileName, e.message()));
    } catch (...) {
        file.cancelWriting();
        throw;
    }
    if (!file.commit())
        throw Error(describe(fileName, file.errorString()));
}

void AtomicFile::setDeviceWrapper(DeviceWrapper wrapper)
{
    deviceWrapper() = std::move(wrapper);
}

} // namespace zxf
