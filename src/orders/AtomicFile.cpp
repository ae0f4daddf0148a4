#include "AtomicFile.h"

#include "core/Error.h"

#include <QDir>
#include <QFile>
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

// Writes every byte or raises with the device's reason.
void writeAllTo(QIODevice &device, const QByteArray &data, const QString &fileName)
{
    qint64 done = 0;
    while (done < data.size()) {
        const qint64 written = device.write(data.constData() + done, data.size() - done);
        if (written <= 0)
            throw Error(describe(fileName, device.errorString()));
        done += written;
    }
}

} // namespace

QByteArray AtomicFile::readAll(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(describe(fileName, file.errorString()));
    if (file.size() > MaxFileSize)
        throw Error(describe(fileName, QStringLiteral("файл слишком велик (%1 байт)").arg(file.size())));
    QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw Error(describe(fileName, file.errorString()));
    return data;
}

void AtomicFile::write(const QString &fileName, const QByteArray &data)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        throw Error(describe(fileName, file.errorString()));
    try {
        if (deviceWrapper()) {
            std::unique_ptr<QIODevice> device = deviceWrapper()(file);
            if (!device->isOpen() && !device->open(QIODevice::WriteOnly))
                throw Error(describe(fileName, device->errorString()));
            writeAllTo(*device, data, fileName);
        } else {
            writeAllTo(file, data, fileName);
        }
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
