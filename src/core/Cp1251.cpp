#include "Cp1251.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <cstring>
#include <optional>

namespace zxf {

namespace {

constexpr const char *kCodePage = "windows-1251";

// Creating a converter looks the code page up in ICU; keep one per thread (they hold state).
// resetState() does not clear the error flag of an ICU converter, so one that has met an
// unconvertible character is replaced; that is rare.
QStringEncoder &encoder()
{
    thread_local std::optional<QStringEncoder> instance;
    if (!instance || instance->hasError())
        instance.emplace(kCodePage); // (move assignment loses the ICU converter in Qt 6.4)
    instance->resetState();
    return *instance;
}

QStringDecoder &decoder()
{
    thread_local std::optional<QStringDecoder> instance;
    if (!instance || instance->hasError())
        instance.emplace(kCodePage);
    instance->resetState();
    return *instance;
}

bool isAscii(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

// Slow path for a text with characters outside the code page: convert one code point at a
// time and put "?" where there is no byte.
QByteArray encodeWithSubstitutes(QStringView text)
{
    QByteArray result;
    result.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype len = (text.at(i).isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
        QStringEncoder &enc = encoder();
        const QByteArray bytes = enc.encode(text.mid(i, len));
        result += enc.hasError() ? QByteArray(1, '?') : bytes;
        i += len;
    }
    return result;
}

} // namespace

QByteArray ToCp1251(QStringView text)
{
    if (isAscii(text))
        return text.toLatin1();
    QStringEncoder &enc = encoder();
    const QByteArray bytes = enc.encode(text);
    return enc.hasError() ? encodeWithSubstitutes(text) : bytes;
}

QString FromCp1251(QByteArrayView bytes)
{
    // Bytes below 0x80 are the same in the code page and in Latin-1; no converter is needed.
    if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return QString::fromLatin1(bytes);
    return decoder().decode(bytes);
}

bool IsCp1251Representable(QStringView text)
{
    if (isAscii(text))
        return true;
    QStringEncoder &enc = encoder();
    const QByteArray bytes = enc.encode(text); // the conversion runs only when the result is taken
    return !enc.hasError();
}

int Cp1251Compare(QStringView a, QStringView b)
{
    // Most texts differ within their ASCII part; convert only when a wider character is met.
    const qsizetype common = std::min(a.size(), b.size());
    qsizetype i = 0;
    for (; i < common; ++i) {
        const char16_t ca = a.at(i).unicode();
        const char16_t cb = b.at(i).unicode();
        if (ca >= 0x80 || cb >= 0x80)
            break;
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    if (i == common)
        return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
    const QByteArray ba = ToCp1251(a.mid(i));
    const QByteArray bb = ToCp1251(b.mid(i));
    const int n = std::memcmp(ba.constData(), bb.constData(), std::min(ba.size(), bb.size()));
    if (n != 0)
        return n < 0 ? -1 : 1;
    return ba.size() == bb.size() ? 0 : (ba.size() < bb.size() ? -1 : 1);
}

} // namespace zxf
