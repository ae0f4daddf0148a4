#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace zxf {

// The program's files, tables and exports use the ANSI code page 1251. A character the code
// page has no byte for is written as "?", as the Windows conversion does.
QByteArray ToCp1251(QStringView text);
// The same written to out, which must have room for text.size() bytes (no character takes
// more than one byte); returns the number of bytes written. Spares the writers of large files
// a buffer per text.
qsizetype ToCp1251(QStringView text, char *out);
QString FromCp1251(QByteArrayView bytes);
// True when every character of the text has a byte in code page 1251.
bool IsCp1251Representable(QStringView text);
// Orders two texts by their code page 1251 bytes (unsigned), so that Ё and ё sort where the
// byte order puts them and not where Unicode does. Negative, zero or positive.
int Cp1251Compare(QStringView a, QStringView b);

} // namespace zxf
