/*
 * Keeps the last order number in a small fixed-size file in the orders folder, or beside the
 * program when no folder is given. The file holds one length byte, then the number's CP1251 bytes,
 * zero-padded to FileSize. Reads and writes go through AtomicFile.
 */
#include "LastOrderNumber.h"

#include "AtomicFile.h"
#include "core/Cp1251.h"
#include "core/Error.h"

#include <QCoreApplication>
#include <QDir>

namespace zxf {

QString LastOrderNumber::FilePath(const QString &ordersDir)
{
    const QString folder = ordersDir.isEmpty() ? QCoreApplication::applicationDirPath() : ordersDir;
    return QDir(folder).filePath(QStringLiteral("Zorvex.lon"));
}

QByteArray LastOrderNumber::Encode(const QString &number)
{
    // Numbers longer than MaxLength bytes are cut, so the stored length passes the check that
    // Decode makes.
    const QByteArray text = ToCp1251(number).left(MaxLength);
    QByteArray data(FileSize, '\0');
    data[0] = char(text.size());
    std::copy(text.begin(), text.end(), data.begin() + 1);
    return data;
}

QString LastOrderNumber::Decode(const QByteArray &data)
{
    if (data.isEmpty())
        throw Error(QStringLiteral("Файл последнего номера заказа пуст"));
    const int length = static_cast<unsigned char>(data.at(0));
    // Bytes after the stated length are ignored; a length over MaxLength or one reaching past the
    // end of the data is refused.
    if (length > MaxLength || data.size() < 1 + length)
        throw Error(QStringLiteral("Файл последнего номера заказа поврежден: длина %1 при %2 байтах")
                        .arg(length)
                        .arg(data.size()));
    return FromCp1251(QByteArrayView(data).sliced(1, length));
}

QString LastOrderNumber::Read(const QString &ordersDir)
{
    return Decode(AtomicFile::readAll(FilePath(ordersDir)));
}

void LastOrderNumber::Write(const QString &ordersDir, const QString &number)
{
    AtomicFile::write(FilePath(ordersDir), Encode(number));
}

} // namespace zxf
