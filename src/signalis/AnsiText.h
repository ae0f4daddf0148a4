#pragma once

#include <QByteArray>
#include <QString>

namespace zxf {

// Texts cross between the program and the library in code page 1251.
QString FromAnsi(const char *data, qsizetype length);
QByteArray ToAnsi(const QString &text);

} // namespace zxf
