#include "Cp1251.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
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

// The byte of one character (or surrogate pair) as the converter gives it, "?" where the code
// page has none.
char encodeOne(QStringView character)
{
    QStringEncoder &enc = encoder();
    const QByteArray bytes = enc.encode(character);
    return enc.hasError() || bytes.size() != 1 ? '?' : bytes.at(0);
}

// The bytes of the characters outside ASCII met so far: 0 while unknown, else 0x100 | byte.
// Each character is asked of the converter once and remembered, since asking it for every
// text of a large order costs more than the rest of writing the file. Filled concurrently
// without harm: every thread stores the same value.
std::array<std::atomic<std::uint16_t>, 0x10000> knownBytes;

char byteOf(char16_t c)
{
    std::uint16_t known = knownBytes[c].load(std::memory_order_relaxed);
    if (known == 0) {
        known = 0x100 | static_cast<unsigned char>(encodeOne(QStringView(&c, 1)));
        knownBytes[c].store(known, std::memory_order_relaxed);
    }
    return static_cast<char>(known & 0xFF);
}

// The characters of the bytes 0x80 to 0xFF as the converter gives them, asked once; 0 for a
// byte it does not give exactly one character for (texts with such a byte go to it whole).
const std::array<char16_t, 128> &upperHalf()
{
    static const std::array<char16_t, 128> characters = [] {
        std::array<char16_t, 128> table{};
        for (int byte = 0x80; byte <= 0xFF; ++byte) {
            const char c = static_cast<char>(byte);
            const QString text = QStringDecoder(kCodePage).decode(QByteArrayView(&c, 1));
            table[byte - 0x80] = text.size() == 1 ? text.at(0).unicode() : 0;
        }
        return table;
    }();
    return characters;
}

} // namespace

QByteArray ToCp1251(QStringView text)
{
    QByteArray bytes(text.size(), Qt::Uninitialized);
    bytes.truncate(ToCp1251(text, bytes.data()));
    return bytes;
}

qsizetype ToCp1251(QStringView text, char *out)
{
    char *const start = out;
    const char16_t *c = text.utf16();
    const char16_t *const end = c + text.size();
    for (; c != end; ++c) {
        if (*c < 0x80) {
            *out++ = static_cast<char>(*c);
        } else if (QChar::isHighSurrogate(*c) && c + 1 != end && QChar::isLowSurrogate(c[1])) {
            *out++ = encodeOne(QStringView(c, 2)); // outside the code page: "?"
            ++c;
        } else {
            *out++ = byteOf(*c);
        }
    }
    return out - start;
}

QString FromCp1251(QByteArrayView bytes)
{
    if (bytes.isEmpty())
        return QStringLiteral(""); // empty but not null, as decoded texts are, and not allocated
    const std::array<char16_t, 128> &upper = upperHalf();
    QString text(bytes.size(), Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(text.data());
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            *out++ = byte;
        } else if (const char16_t character = upper[byte - 0x80]) {
            *out++ = character;
        } else {
            return decoder().decode(bytes);
        }
    }
    return text;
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
