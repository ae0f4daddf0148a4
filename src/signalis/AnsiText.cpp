/*
 * Converts between QString and code page 1251 bytes with Qt's string codecs, building a new
 * decoder or encoder on each call so no codec state is shared.
 */
#include "signalis/AnsiText.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace zxf {

namespace {
constexpr const char AnsiCodePage[] = "windows-1251";
}

QString FromAnsi(const char *data, qsizetype length)
{
    if (data == nullptr || length <= 0)
        return {};
    QStringDecoder decoder(AnsiCodePage);
    return decoder.decode(QByteArrayView(data, length));
}

QByteArray ToAnsi(const QString &text)
{
    QStringEncoder encoder(AnsiCodePage);
    return encoder.encode(text);
}

} // namespace zxf
