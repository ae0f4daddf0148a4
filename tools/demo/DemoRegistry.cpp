/*
 * Fills an order registry with generated demo orders. For each index i it picks a customer, a site
 * and a street from fixed tables by modular steps, and gives the order one to three priced
 * positions. It then writes the order to its own file in the orders folder, which is created
 * first, and registers it. The return value is the count of registrations that succeeded.
 */
#include "DemoRegistry.h"

#include "engine/Construction.h"
#include "orders/Order.h"
#include "orders/OrderRegistry.h"

#include <QDir>

namespace zxf {

namespace {

const char *const kCustomers[] = {
    "Иванов Сергей Петрович", "ООО \"Стройдом\"", "Петрова Анна Викторовна", "ИП Ёлкин А. С.",
    "Сидоров Михаил", "ЗАО \"Окна Севера\"", "Алексеева Ольга Николаевна", "Борисов Д. А.",
    "ТСЖ \"Заречье\"", "Кузнецов Игорь",
};
const char *const kObjects[] = {
    "Коттедж, Сосновый бор", "Квартира, ул. Ленина 12-45", "Дача", "Офис на Садовой",
    "Школа № 7, спортзал", "Склад", "Квартира, пр. Мира 3-118", "Магазин \"Уют\"",
};
const char *const kStreets[] = {"ул. Лесная", "пр. Победы", "ул. Садовая", "пер. Речной", "ул. Полевая"};

} // namespace

int FillDemoRegistry(OrderRegistry &registry, const QString &ordersDir, int count)
{
    QDir().mkpath(ordersDir);
    int registered = 0;
    for (int i = 0; i < count; ++i) {
        TzxfOrder order;
        // The number is i + 1, zero-padded to three digits: i = 0 gives "2026-001" and i = 35
        // gives "2026-036". The number also names the file, so files stay distinct within one
        // call.
        order.OrderNo = QStringLiteral("2026-%1").arg(i + 1, 3, 10, QLatin1Char('0'));
        // A step of 7 over 10 customers visits all ten before repeating: i = 0, 1, 2, 3 pick
        // entries 0, 7, 4, 1.
        order.Customer = QString::fromUtf8(kCustomers[(i * 7) % std::size(kCustomers)]);
        // A step of 5 over 8 sites also covers every entry: i = 0, 1, 2, 3 pick 0, 5, 2, 7.
        order.ObjectName = QString::fromUtf8(kObjects[(i * 5) % std::size(kObjects)]);
        order.Address = QStringLiteral("%1, %2").arg(QString::fromUtf8(kStreets[i % std::size(kStreets)])).arg(3 + i * 2);
        order.Phone = QStringLiteral("+7 (812) 555-%1").arg(1200 + i * 37);
        order.RegDate = DateTime(46023 + i * 3 - (i % 4)); // from January 2026, some orders on one day
        order.CurrencyID = 1;
        // The loop gives i % 3 + 1 positions, so i = 4 gets two and i = 5 gets three.
        for (int p = 0; p <= i % 3; ++p) {
            TzxfConstruction *position = order.AddPosition();
            position->Count = 1 + (i + p) % 4;
            // The price is 1850 + 730·k, with k = (3i + p) % 11, times 10000 before fromRaw: i =
            // 1, p = 0 gives k = 3, which is 4040 × 10000.
            position->Cost = Money::fromRaw(std::int64_t(1850 + 730 * ((i * 3 + p) % 11)) * 10000);
        }
        const QString file = QDir(ordersDir).filePath(order.OrderNo + QStringLiteral(".zfo370"));
        order.WriteFile(file);
        // A failed registration is only left out of the count; the loop goes on.
        registered += registry.RegisterOrder(order, file, QString(), true) ? 1 : 0;
    }
    return registered;
}

} // namespace zxf
