#pragma once

#include "core/DateTime.h"
#include "core/Money.h"

#include <QString>
#include <cstdint>

namespace zxf {

// One row of the order registry table "OrderLst".
struct OrderRegistryRow
{
    QString No;
    DateTime RegDate;
    QString Customer;
    QString Object;
    QString Address;
    QString Phone;
    Money Cost;
    std::int32_t Currency = 0;
    QString OrderFile; // "%" stands for the orders folder
    QString Note;
};

} // namespace zxf
