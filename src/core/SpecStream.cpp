#include "core/SpecStream.h"

#include "core/Cp1251.h"
#include "core/Error.h"

#include <QtEndian>
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace zxf {

namespace {

constexpr std::uint16_t BooleanTrue = 0xFFFF;
constexpr std::int64_t MoneyScale = 10000;
// Doubles at or beyond 2^63 do not fit an int64.
constexpr double Int64Limit = 9223372036854775808.0;

bool isKnownTag(std::uint16_t tag)
{
    using Tag = SpecStream::Tag;
    switch (static_cast<Tag>(tag)) {
    case Tag::Int32:
    case Tag::Real:
    case Tag::Money:
    case Tag::Date:
    case Tag::Boolean:
    case Tag::Byte:
        return true;
    }
    return false;
}

// Round to the nearest whole number, ties to even, whatever the current rounding mode.
double roundHalfEven(double value)
{
    const double floor = std::floor(value);
    const double diff = value - floor;
    if (diff > 0.5)
        return floor + 1;
    if (diff < 0.5)
        return floor;
    return std::fmod(floor, 2.0) == 0 ? floor : floor + 1;
}

// raw / 10000 rounded to the nearest whole number, ties to even, in exact integer arithmetic.
std::int64_t moneyToWhole(std::int64_t raw)
{
    std::int64_t quotient = raw / MoneyScale;
    const std::int64_t rest = raw % MoneyScale;
    const std::int64_t twice = 2 * (rest < 0 ? -rest : rest);
    if (twice > MoneyScale || (twice == MoneyScale && quotient % 2 != 0))
        quotient += raw < 0 ? -1 : 1;
    return quotient;
}

// An empty text that, like a decoded one, is not null, without an allocation of its own.
QString emptyText()
{
    return QStringLiteral("");
}

qsizetype lengthBeforeZero(const char *bytes, qsizetype length)
{
    const void *zero = std::memchr(bytes, '\0', std::size_t(length));
    return zero ? static_cast<const char *>(zero) - bytes : length;
}

// Values read so far, by the bytes they were read from. An order repeats the same articles,
// notes, complects, colours and option lists thousands of times; a value met again is the one
// made for it the first time (Qt's implicit sharing: changing one copy later leaves the others
// alone), which spares decoding it and, above all, allocating and later freeing it. A fixed
// table of slots chosen by a hash of the bytes, each holding the last value that fell into it,
// so values met once cost no growth. A slot keeps the first and the last eight bytes; those
// between, of a value read from more than 16, are compared where the value was last met: the
// bytes of a stream never change but by clear().
template <typename Value>
class RepeatedValues
{
public:
    // Values read from more bytes are rarely repeated and not worth hashing.
    static constexpr qsizetype MaxLength = 256;

    // Slots for about every bytesPerSlot bytes of the stream, 16 to maxSlots (a power of two).
    RepeatedValues(qsizetype streamSize, qsizetype bytesPerSlot, qsizetype maxSlots)
    {
        const auto slotCount = std::bit_ceil(std::uint64_t(std::clamp<qsizetype>(streamSize / bytesPerSlot, 16, maxSlots)));
        m_slots.resize(slotCount);
        m_shift = 64 - std::countr_zero(slotCount);
    }

    // The value read from the length bytes at offset (1 to MaxLength of them), nullptr when
    // none is held. Every value's bytes follow four length bytes in the data, so at least four
    // bytes end where the value's do.
    const Value *find(const char *data, qsizetype offset, qsizetype length)
    {
        const char *bytes = data + offset;
        const Key key = keyOf(bytes, length);
        Slot &slot = m_slots[slotOf(key, bytes)];
        if (!(slot.key == key && sameMiddle(data + slot.offset, bytes, length)))
            return nullptr;
        // Compared next time with these bytes, which are then still near in the caches.
        slot.offset = offset;
        return &slot.value;
    }

    const Value &keep(const char *data, qsizetype offset, qsizetype length, Value value)
    {
        const Key key = keyOf(data + offset, length);
        Slot &slot = m_slots[slotOf(key, data + offset)];
        slot = Slot{key, offset, std::move(value)};
        return slot.value;
    }

private:
    static constexpr std::uint64_t Multiplier = 0x9E3779B97F4A7C15ull;

    // The length of the bytes, the first eight of them and the last eight (overlapping); fewer
    // bytes are all in head.
    struct Key
    {
        qsizetype length = 0; // 0: an unused slot
        std::uint64_t head = 0;
        std::uint64_t tail = 0;

        friend bool operator==(const Key &, const Key &) = default;
    };

    struct Slot
    {
        Key key;
        qsizetype offset = 0;
        Value value;
    };

    template <typename Word>
    static std::uint64_t load(const char *bytes)
    {
        Word word;
        std::memcpy(&word, bytes, sizeof word);
        return word;
    }

    static Key keyOf(const char *bytes, qsizetype length)
    {
        if (length >= 8)
            return {length, load<std::uint64_t>(bytes), load<std::uint64_t>(bytes + length - 8)};
        if (length >= 4)
            return {length, load<std::uint32_t>(bytes) << 32 | load<std::uint32_t>(bytes + length - 4), 0};
        // the four bytes ending the value's, without those before them
        return {length, load<std::uint32_t>(bytes + length - 4) >> (32 - 8 * length), 0};
    }

    std::size_t slotOf(const Key &key, const char *bytes) const
    {
        std::uint64_t hash = (key.head ^ std::uint64_t(key.length)) * Multiplier;
        hash = (hash ^ (hash >> 32) ^ key.tail) * Multiplier;
        for (qsizetype at = 8; at + 8 < key.length; at += 8) // the bytes between
            hash = (hash ^ (hash >> 32) ^ load<std::uint64_t>(bytes + at)) * Multiplier;
        return std::size_t(hash >> m_shift);
    }

    // The bytes between the first and the last eight of two runs of the same key.
    static bool sameMiddle(const char *a, const char *b, qsizetype length)
    {
        return length <= 16 || std::memcmp(a + 8, b + 8, std::size_t(length - 16)) == 0;
    }

    std::vector<Slot> m_slots;
    int m_shift = 0;
};

} // namespace

// The texts and the lists of lines read so far. Texts: about a slot for every 512 bytes of the
// stream, at most 2048 (a table under 128 KiB comes from the heap, not a mapping of its own);
// lists of lines are fewer.
struct SpecStream::Repeated
{
    explicit Repeated(qsizetype streamSize) : texts(streamSize, 512, 2048), lineLists(streamSize, 8192, 256) {}

    RepeatedValues<QString> texts;
    RepeatedValues<QStringList> lineLists;
};

SpecStream::SpecStream() = default;

SpecStream::SpecStream(QByteArray data) : m_data(std::move(data)), m_size(m_data.size()) {}

SpecStream::SpecStream(QByteArrayView data) : SpecStream(data.toByteArray()) {}

SpecStream::SpecStream(QIODevice &device, qsizetype bufferSize) : m_device(&device)
{
    m_data.reserve(bufferSize);
}

SpecStream SpecStream::overBytes(QByteArrayView data)
{
    return SpecStream(QByteArray::fromRawData(data.data(), data.size()));
}

SpecStream::~SpecStream() = default;
SpecStream::SpecStream(SpecStream &&other) noexcept = default;
SpecStream &SpecStream::operator=(SpecStream &&other) noexcept = default;

const QByteArray &SpecStream::data() const
{
    m_data.truncate(m_size);
    return m_data;
}

void SpecStream::clear()
{
    m_data.clear();
    m_size = 0;
    m_pos = 0;
    m_repeated.reset();
}

void SpecStream::reserve(qsizetype bytes)
{
    m_data.reserve(bytes);
}

void SpecStream::flush()
{
    if (!m_device || m_size == 0)
        return;
    writeAll(*m_device, QByteArrayView(m_data.constData(), m_size));
    m_size = 0;
    m_repeated.reset(); // the buffer is used again
}

void SpecStream::writeAll(QIODevice &device, QByteArrayView bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const qint64 written = device.write(bytes.data() + done, bytes.size() - done);
        if (written <= 0)
            throw Error(device.errorString());
        done += written;
    }
}

void SpecStream::makeRoom(qsizetype count)
{
    if (m_device) {
        // Empty the fixed buffer first; only a value larger than the whole buffer grows it.
        flush();
        if (m_data.capacity() < count)
            m_data.reserve(count);
    } else if (m_data.capacity() - m_size < count) {
        // Take all the room there is, doubling it when it is used up.
        m_data.reserve(std::max(m_size + count, 2 * m_data.capacity()));
    }
    m_data.resize(m_data.capacity());
}

inline char *SpecStream::appendBytes(qsizetype count)
{
    if (m_data.size() - m_size < count)
        makeRoom(count);
    char *start = m_data.data() + m_size;
    m_size += count;
    return start;
}

inline void SpecStream::appendRecord(Tag tag, std::uint64_t valueBits)
{
    char *record = appendBytes(RecordSize);
    std::memset(record, 0, RecordSize);
    qToLittleEndian<std::uint16_t>(static_cast<std::uint16_t>(tag), record);
    qToLittleEndian<std::uint64_t>(valueBits, record + 8);
}

void SpecStream::writeString(const QString &text)
{
    // Room for the length and a byte a character, given back to what the text takes.
    char *out = appendBytes(LengthSize + text.size());
    const qsizetype length = ToCp1251(text, out + LengthSize);
    qToLittleEndian<std::int32_t>(static_cast<std::int32_t>(length), out);
    m_size = (out - m_data.constData()) + LengthSize + length;
}

void SpecStream::writeInt32(std::int32_t value)
{
    appendRecord(Tag::Int32, static_cast<std::uint32_t>(value));
}

void SpecStream::writeByte(std::uint8_t value)
{
    appendRecord(Tag::Byte, value);
}

void SpecStream::writeBoolean(bool value)
{
    appendRecord(Tag::Boolean, value ? BooleanTrue : 0);
}

void SpecStream::writeReal(double value)
{
    appendRecord(Tag::Real, std::bit_cast<std::uint64_t>(value));
}

void SpecStream::writeDate(double days)
{
    appendRecord(Tag::Date, std::bit_cast<std::uint64_t>(days));
}

void SpecStream::writeMoney(Money value)
{
    appendRecord(Tag::Money, static_cast<std::uint64_t>(value.raw()));
}

void SpecStream::writeLines(const QStringList &lines)
{
    qsizetype room = 0;
    for (const QString &line : lines)
        room += line.size() + 2;
    char *const out = appendBytes(LengthSize + room);
    char *text = out + LengthSize;
    for (const QString &line : lines) {
        text += ToCp1251(line, text);
        *text++ = '\r';
        *text++ = '\n';
    }
    const qsizetype length = text - (out + LengthSize);
    qToLittleEndian<std::int32_t>(static_cast<std::int32_t>(length), out);
    m_size = text - m_data.constData();
}

inline QByteArrayView SpecStream::takeText(qsizetype &offset)
{
    requireBytes(LengthSize);
    const std::int32_t length = qFromLittleEndian<std::int32_t>(m_data.constData() + m_pos);
    if (length < 0 || length > remaining() - LengthSize)
        failTextLength(length);
    offset = m_pos + LengthSize;
    m_pos = offset + length;
    return QByteArrayView(m_data.constData() + offset, length);
}

void SpecStream::failTextLength(std::int32_t length) const
{
    if (length < 0)
        throw Error(QStringLiteral("Недопустимая длина строки %1 в потоке по смещению %2")
                        .arg(length)
                        .arg(m_pos));
    throw Error(QStringLiteral("Ошибка чтения строки из потока!\r\nЗаказано: [%1 символов], "
                               "Считано: [%2 символов]!\r\n(смещение %3)")
                    .arg(length)
                    .arg(remaining() - LengthSize)
                    .arg(m_pos));
}

inline SpecStream::Repeated &SpecStream::repeated()
{
    if (!m_repeated)
        startRepeated();
    return *m_repeated;
}

void SpecStream::startRepeated()
{
    m_repeated = std::make_unique<Repeated>(m_size);
}

inline QString SpecStream::textAt(qsizetype offset, qsizetype length)
{
    if (length == 0)
        return emptyText();
    const char *data = m_data.constData();
    RepeatedValues<QString> &texts = repeated().texts;
    if (length <= texts.MaxLength) {
        // Equal to a text held, the bytes hold no zero byte either.
        if (const QString *text = texts.find(data, offset, length))
            return *text;
    }
    const qsizetype cut = lengthBeforeZero(data + offset, length);
    if (cut == 0)
        return emptyText();
    if (cut > texts.MaxLength)
        return FromCp1251(QByteArrayView(data + offset, cut));
    if (cut < length) {
        if (const QString *text = texts.find(data, offset, cut))
            return *text;
    }
    return texts.keep(data, offset, cut, FromCp1251(QByteArrayView(data + offset, cut)));
}

QString SpecStream::readString()
{
    qsizetype offset = 0;
    const QByteArrayView bytes = takeText(offset);
    return textAt(offset, bytes.size());
}

std::int32_t SpecStream::convertInt32()
{
    const Record record = readRecord();
    return static_cast<std::int32_t>(recordAsWhole(record, std::numeric_limits<std::int32_t>::min(),
                                                   std::numeric_limits<std::int32_t>::max(),
                                                   QStringLiteral("целое")));
}

std::uint8_t SpecStream::convertByte()
{
    const Record record = readRecord();
    return static_cast<std::uint8_t>(recordAsWhole(record, 0, 255, QStringLiteral("байт")));
}

bool SpecStream::convertBoolean()
{
    const Record record = readRecord();
    switch (record.tag) {
    case Tag::Real:
    case Tag::Date:
        return record.real != 0;
    default:
        return record.whole != 0;
    }
}

double SpecStream::convertReal()
{
    return recordAsDouble(readRecord());
}

float SpecStream::convertSingle()
{
    const Record record = readRecord();
    const double value = recordAsDouble(record);
    if (std::isfinite(value) && std::fabs(value) > std::numeric_limits<float>::max())
        failOutOfRange(record, QStringLiteral("вещественное одинарной точности"));
    return static_cast<float>(value);
}

double SpecStream::readDate()
{
    return recordAsDouble(readRecord());
}

Money SpecStream::convertMoney()
{
    const Record record = readRecord();
    switch (record.tag) {
    case Tag::Money:
        return Money::fromRaw(record.whole);
    case Tag::Real:
    case Tag::Date: {
        const double scaled = roundHalfEven(record.real * MoneyScale);
        if (!(std::fabs(scaled) < Int64Limit))
            failOutOfRange(record, QStringLiteral("денежное"));
        return Money::fromRaw(static_cast<std::int64_t>(scaled));
    }
    case Tag::Boolean:
        return Money::fromRaw(record.whole != 0 ? -MoneyScale : 0);
    default:
        return Money::fromRaw(record.whole * MoneyScale);
    }
}

QStringList SpecStream::readLines()
{
    qsizetype offset = 0;
    QByteArrayView text = takeText(offset);
    text.truncate(lengthBeforeZero(text.data(), text.size()));
    if (text.isEmpty())
        return {};
    RepeatedValues<QStringList> &lineLists = repeated().lineLists;
    const bool repeatable = text.size() <= lineLists.MaxLength;
    if (repeatable) {
        if (const QStringList *lines = lineLists.find(m_data.constData(), offset, text.size()))
            return *lines;
    }
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '\r' && c != '\n')
            continue;
        lines.append(textAt(offset + start, i - start));
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines.append(textAt(offset + start, text.size() - start));
    if (repeatable)
        lineLists.keep(m_data.constData(), offset, text.size(), lines);
    return lines;
}

std::int32_t SpecStream::readCount(std::int32_t max, qsizetype minItemBytes)
{
    const qsizetype offset = m_pos;
    const std::int32_t count = readInt32();
    if (count < 0)
        throw Error(QStringLiteral("Недопустимое число элементов списка %1 в потоке по смещению %2")
                        .arg(count)
                        .arg(offset));
    if (count > max)
        throw Error(QStringLiteral("Число элементов списка %1 в потоке по смещению %2 больше допустимого (%3)")
                        .arg(count)
                        .arg(offset)
                        .arg(max));
    if (static_cast<qsizetype>(count) * std::max<qsizetype>(minItemBytes, 1) > remaining())
        throw Error(QStringLiteral("Число элементов списка %1 в потоке по смещению %2 не помещается "
                                   "в оставшиеся %3 байт")
                        .arg(count)
                        .arg(offset)
                        .arg(remaining()));
    return count;
}

SpecStream::Record SpecStream::readRecord()
{
    requireBytes(RecordSize);
    const char *raw = m_data.constData() + m_pos;
    const qsizetype offset = m_pos;
    const std::uint16_t tag = qFromLittleEndian<std::uint16_t>(raw);
    if (!isKnownTag(tag))
        throw Error(QStringLiteral("Неизвестный тип значения %1 в потоке по смещению %2").arg(tag).arg(offset));
    m_pos += RecordSize;

    Record record{static_cast<Tag>(tag), offset, 0, 0};
    const char *value = raw + 8;
    switch (record.tag) {
    case Tag::Int32:
        record.whole = qFromLittleEndian<std::int32_t>(value);
        break;
    case Tag::Byte:
        record.whole = static_cast<std::uint8_t>(value[0]);
        break;
    case Tag::Boolean:
        record.whole = qFromLittleEndian<std::uint16_t>(value) != 0 ? -1 : 0;
        break;
    case Tag::Money:
        record.whole = qFromLittleEndian<std::int64_t>(value);
        break;
    case Tag::Real:
    case Tag::Date:
        record.real = std::bit_cast<double>(qFromLittleEndian<std::uint64_t>(value));
        break;
    }
    return record;
}

double SpecStream::recordAsDouble(const Record &record) const
{
    switch (record.tag) {
    case Tag::Real:
    case Tag::Date:
        return record.real;
    case Tag::Money:
        return static_cast<double>(record.whole) / MoneyScale;
    default:
        return static_cast<double>(record.whole);
    }
}

std::int64_t SpecStream::recordAsWhole(const Record &record, std::int64_t min, std::int64_t max,
                                       const QString &typeName) const
{
    std::int64_t whole = record.whole;
    if (record.tag == Tag::Real || record.tag == Tag::Date) {
        const double rounded = roundHalfEven(record.real);
        if (!(std::fabs(rounded) < Int64Limit))
            failOutOfRange(record, typeName);
        whole = static_cast<std::int64_t>(rounded);
    } else if (record.tag == Tag::Money) {
        whole = moneyToWhole(record.whole);
    }
    if (whole < min || whole > max)
        failOutOfRange(record, typeName);
    return whole;
}

void SpecStream::failEnd(qsizetype count) const
{
    throw Error(QStringLiteral("Неожиданный конец данных в потоке по смещению %1: нужно %2 байт, осталось %3")
                    .arg(m_pos)
                    .arg(count)
                    .arg(remaining()));
}

void SpecStream::failOutOfRange(const Record &record, const QString &typeName) const
{
    const QString value = record.tag == Tag::Real || record.tag == Tag::Date
                              ? QString::number(record.real, 'g', 17)
                              : record.tag == Tag::Money ? QString::number(static_cast<double>(record.whole) / MoneyScale, 'f', 4)
                                                         : QString::number(record.whole);
    throw Error(QStringLiteral("Значение %1 в потоке по смещению %2 не помещается в поле типа \"%3\"")
                    .arg(value)
                    .arg(record.offset)
                    .arg(typeName));
}

} // namespace zxf
