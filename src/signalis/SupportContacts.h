#pragma once

#include <QString>

namespace zxf {

// The maker's support contacts shown in the update offer. Deployment content: an installation
// that has its own support desk replaces this text.
inline const QString SupportContactsText = QStringLiteral(
    "Служба технической поддержки Zorvex\n"
    "Телефон: +375 17 000-00-00 (пн-пт, 9:00-18:00)\n"
    "E-mail: support@zorvex.example\n"
    "Адрес: 220000, г. Минск, ул. Примерная, 1");

} // namespace zxf
