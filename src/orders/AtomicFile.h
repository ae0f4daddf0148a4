#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <functional>
#include <memory>

namespace zxf {

// Whole-file reads and writes of order, selection and last-number files. A write goes to a
// temporary file beside the target that replaces it only when every byte is on disk, so a
// full disk or a crash never leaves a half-written file and a failed write keeps the
// previous one. Order and selection files are read through MappedFile with MaxFileSize.
class AtomicFile
{
public:
    // Files above this size are refused before anything is allocated for them.
    static constexpr qint64 MaxFileSize = qint64(1) << 30;

    // The whole content; raises zxf::Error with the reason when the file cannot be read.
    static QByteArray readAll(const QString &fileName);
    // Replaces the file by data; raises zxf::Error with the reason, leaving the old file.
    static void write(const QString &fileName, const QByteArray &data);
    // The same with the content that writeContent streams into the device it is handed; a
    // zxf::Error it raises fails the write like one of the device's own.
    using ContentWriter = std::function<void(QIODevice &device)>;
    static void write(const QString &fileName, const ContentWriter &writeContent);

    // A device placed between the writer and the temporary file; tests use one that fails
    // on demand to show that a failed write loses nothing. An empty wrapper removes it.
    using DeviceWrapper = std::function<std::unique_ptr<QIODevice>(QIODevice &target)>;
    static void setDeviceWrapper(DeviceWrapper wrapper);
};

} // namespace zxf
