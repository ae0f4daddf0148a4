/*
 * Carries order positions as byte records. Encode writes a 32-bit count with SpecStream, then
 * appends the records end to end. Decode reads that count back, loads each position from the
 * stream into a scratch order, and turns it back into a record with
 * OrderPositionsModel::positionRecord. Records builds the same kind of record for every position
 * of an order. Renumbered restores each record into one reused position, gives it the next free
 * number of the target order, and records it again.
 */
#include "ui/orders/PositionTransfer.h"

#include "core/Error.h"
#include "core/SpecStream.h"
#include "engine/Construction.h"
#include "engine/PositionVersion.h"
#include "orders/Order.h"
#include "ui/orders/OrderPositionsModel.h"

#include <QMimeData>

#include <algorithm>

namespace zxf::PositionTransfer {

namespace {

// More positions than any order holds: a larger count can only come from damaged data.
constexpr std::int32_t kMaxPositions = 100'000;

// Numbers that do not parse as integers after trimming are skipped. An empty order, or one holding
// only such numbers, gives 0.
int largestNumber(const TzxfOrder &order)
{
    int largest = 0;
    for (int i = 0; i < order.Count(); ++i) {
        bool ok = false;
        const int number = order.Positions(i)->PosNo.trimmed().toInt(&ok);
        if (ok)
            largest = std::max(largest, number);
    }
    return largest;
}

} // namespace

const QString MimeType = QStringLiteral("application/x-zorvex-positions");

QByteArray Encode(const QList<QByteArray> &records)
{
    SpecStream stream;
    stream.writeInt32(std::int32_t(records.size()));
    QByteArray data = stream.data();
    for (const QByteArray &record : records)
        data += record;
    return data;
}

QList<QByteArray> Decode(const QByteArray &data)
{
    SpecStream stream(data);
    const std::int32_t count = stream.readInt32();
    // The count is checked before the loop, so a damaged header cannot start a huge run of
    // AddPosition calls.
    if (count < 0 || count > kMaxPositions)
        throw Error(QStringLiteral("Неверное число позиций: %1").arg(count));
    QList<QByteArray> records;
    TzxfOrder scratch;
    for (std::int32_t i = 0; i < count; ++i) {
        TzxfConstruction *position = scratch.AddPosition();
        position->LoadFromStream(stream, PositionVersions::V26_12_2019);
        records << OrderPositionsModel::positionRecord(*position);
    }
    // Bytes left after the last position mean the data does not match its count.
    if (!stream.atEnd())
        throw Error(QStringLiteral("Лишние данные после позиций (смещение %1)").arg(stream.position()));
    return records;
}

bool HasPositions(const QMimeData *data) { return data && data->hasFormat(MimeType); }

QList<QByteArray> Records(const TzxfOrder &order)
{
    QList<QByteArray> records;
    records.reserve(order.Count());
    for (int i = 0; i < order.Count(); ++i)
        records << OrderPositionsModel::positionRecord(*order.Positions(i));
    return records;
}

QList<QByteArray> Renumbered(const QList<QByteArray> &records, const TzxfOrder &target)
{
    QList<QByteArray> renumbered;
    // Example: target numbers "001", " 7" and "A" give a largest number of 7, so three records
    // become "008", "009" and "010". From 1000 on, the numbers have more than three digits.
    int next = largestNumber(target) + 1;
    TzxfConstruction position;
    for (const QByteArray &record : records) {
        OrderPositionsModel::restorePosition(position, record);
        position.PosNo = QString::asprintf("%.3d", next++);
        renumbered << OrderPositionsModel::positionRecord(position);
    }
    return renumbered;
}

} // namespace zxf::PositionTransfer
