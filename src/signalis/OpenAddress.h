#pragma once

#include <QString>

namespace zxf {

// Opens an address of a news item or an update offer with the desktop's default handler.
// Only web and mail addresses (http, https, mailto) are opened: the address comes from the
// service, and a local file or another scheme could start a program. False when the address
// was not opened.
bool OpenAddress(const QString &address);

} // namespace zxf
