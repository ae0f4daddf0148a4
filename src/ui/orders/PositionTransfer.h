#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

class QMimeData;

namespace zxf {

class TzxfOrder;

// Positions carried from one order to another (the clipboard, "&Добавить из файла..."): as
// value-stream records, numbered after the positions of the order they go to.
namespace PositionTransfer {

// The clipboard format: a count and the position records, as the order files hold them.
extern const QString MimeType;

QByteArray Encode(const QList<QByteArray> &records);
// The records of clipboard data; raises zxf::Error for damaged data.
QList<QByteArray> Decode(const QByteArray &data);
bool HasPositions(const QMimeData *data);

// The records of every position of an order.
QList<QByteArray> Records(const TzxfOrder &order);

// The records with new position numbers: "%.3d" numbers counting on from the largest whole
// number among the target's position numbers (from 1 when it has none).
QList<QByteArray> Renumbered(const QList<QByteArray> &records, const TzxfOrder &target);

} // namespace PositionTransfer

} // namespace zxf
