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
    // The upper-case forms the registry sorts and searches by, as stored (RegistryKey.h); a row
    // written by another tool may lack them.
    QString NoKey;
    QString CustomerKey;
    QString ObjectKey;
};

// The orders the registry shows its rows in: by number (the primary key), by date, by customer
// and by object (letter case ignored); rows with equal values follow their numbers.
enum class RegistrySortOrder { ByNumber, ByDate, ByCustomer, ByObject };
// The columns a search looks at.
enum class RegistryColumn { No, Customer, Object };

} // namespace zxf
