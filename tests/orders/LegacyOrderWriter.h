#pragma once

#include "orders/FileVersion.h"
#include "orders/Order.h"

#include <QByteArray>

namespace zxf::test {

// Writes an order in the layout an older program wrote for the given version: two legacy
// texts instead of the four codes and two extra texts per position before 10.12.2009, the
// backset per position before 23.07.2019 (taken from Sash1), fitting lines without trace
// before 06.10.2015, without note before 03.03.2019 and without side, reserved numbers and
// complect before 26.12.2019.
QByteArray WriteLegacyOrder(const TzxfOrder &order, const QString &versionText);

} // namespace zxf::test
