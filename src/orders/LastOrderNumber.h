#pragma once

#include <QByteArray>
#include <QString>

namespace zxf {

// The last saved order number, kept in "Zorvex.lon": a length byte (0 to 30) and 30 bytes
// holding that many code page 1251 characters, the rest zero. A longer number keeps its
// first 30 characters.
class LastOrderNumber
{
public:
    static constexpr int MaxLength = 30;
    static constexpr int FileSize = MaxLength + 1;

    // "Zorvex.lon" in the orders folder, or in the program's folder when that is empty.
    static QString FilePath(const QString &ordersDir);

    static QByteArray Encode(const QString &number);
    // Raises zxf::Error for content that is not such a record.
    static QString Decode(const QByteArray &data);

    // Raise zxf::Error with the reason; a failed write keeps the previous file.
    static QString Read(const QString &ordersDir);
    static void Write(const QString &ordersDir, const QString &number);
};

} // namespace zxf
