#pragma once

#include "core/Money.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QIODevice>
#include <QString>
#include <QStringList>
#include <QtEndian>
#include <bit>
#include <cstdint>
#include <limits>
#include <memory>

namespace zxf {

// The self-describing value stream of order and selection files, also used for in-memory
// copies and backups of positions. A stream is a plain run of values with no framing; the
// reader asks for the kind of value it expects next.
//
// Encodings: a text is a 32-bit little-endian length and that many code page 1251 bytes (no
// terminator); every other value is a 16-byte record: tag (16-bit LE), six zero bytes, the
// value in bytes 8..15. A list of lines is one text with CR LF after every line.
//
// Writing always appends at the end. Reading starts at position 0 and converts whatever
// numeric record it meets to the type asked for (an int32 record read as a real, a real as a
// money, ...; see the read functions). Unlike the old reader this one refuses damaged data:
// data that ends early, an unknown tag, a negative or oversized text length or list count, or
// a value that does not fit its field raise zxf::Error naming the byte offset, and nothing is
// ever allocated beyond the size of the data. Non-zero bytes where the format puts zeros (the
// padding of a record) are tolerated: the old program wrote records from uninitialised memory.
//
// A stream made over a device writes through a fixed buffer: whenever the next value does not
// fit, the buffered bytes go to the device, so a large file is never composed whole in memory.
// Such a stream is for writing only; data() holds no more than the bytes not yet passed on.
//
// Reading is the hot part of opening a large order: the numbers read take an inline path when
// the record holds the type asked for, and a text met again is the same shared QString instead
// of a new one (see RepeatedValues in the source).
class SpecStream
{
public:
    enum class Tag : std::uint16_t { Int32 = 3, Real = 5, Money = 6, Date = 7, Boolean = 11, Byte = 17 };
    static constexpr qsizetype RecordSize = 16;
    static constexpr qsizetype LengthSize = 4;
    static constexpr qsizetype DefaultBufferSize = qsizetype(1) << 20;

    SpecStream();
    // A stream over existing data, positioned at its start.
    explicit SpecStream(QByteArray data);
    explicit SpecStream(QByteArrayView data);
    // Writes into the device through a buffer of bufferSize bytes (a single value longer than
    // that grows it for its own sake). A failed device write raises zxf::Error with the
    // device's reason.
    explicit SpecStream(QIODevice &device, qsizetype bufferSize = DefaultBufferSize);
    // A stream for reading bytes it does not copy (a mapped file): they must outlive it.
    static SpecStream overBytes(QByteArrayView data);
    ~SpecStream();
    SpecStream(SpecStream &&other) noexcept;
    SpecStream &operator=(SpecStream &&other) noexcept;

    // The bytes written or given. Not for use from several threads at once, like writing.
    const QByteArray &data() const;
    qsizetype size() const { return m_size; }
    qsizetype position() const { return m_pos; }
    qsizetype remaining() const { return m_size - m_pos; }
    bool atEnd() const { return m_pos >= m_size; }
    void rewind() { m_pos = 0; }
    // Empties the stream.
    void clear();
    // Passes the buffered bytes on to the device of a stream made over one; the writer calls
    // it after the last value.
    void flush();
    // Writes every byte into the device or raises zxf::Error with the device's reason.
    static void writeAll(QIODevice &device, QByteArrayView bytes);
    // Room for this many bytes in all, so that writing a large file does not grow the buffer
    // again and again.
    void reserve(qsizetype bytes);

    // Characters code page 1251 cannot hold are written as "?".
    void writeString(const QString &text);
    void writeInt32(std::int32_t value);
    void writeByte(std::uint8_t value);
    void writeBoolean(bool value);
    void writeReal(double value);
    // Days since 30 December 1899, the fraction being the time of day.
    void writeDate(double days);
    void writeMoney(Money value);
    // Every line followed by CR LF, as one text.
    void writeLines(const QStringList &lines);

    // The text ends at its first zero byte, if any.
    QString readString();
    // Reals and dates are rounded to the nearest whole number (ties to even), money likewise;
    // a boolean reads as -1 (true) or 0. A value outside the type's range is refused.
    std::int32_t readInt32();
    std::uint8_t readByte();
    // Any non-zero number reads as true.
    bool readBoolean();
    double readReal();
    // A real narrowed to a 32-bit float (profile sizes, rates, quantities).
    float readSingle();
    double readDate();
    Money readMoney();
    // Splits on CR LF, CR or LF; a break after the last line adds no empty line.
    QStringList readLines();
    // An int32 element count of a list that follows: refused when negative, above max, or when
    // that many elements of at least minItemBytes each cannot fit in the bytes left.
    std::int32_t readCount(std::int32_t max, qsizetype minItemBytes = LengthSize);

private:
    struct Repeated;

    // A numeric record as read: integer-like tags give whole, real-like ones real, money raw.
    struct Record
    {
        Tag tag;
        qsizetype offset;
        std::int64_t whole;
        double real;
    };

    // Grows the data by count bytes and returns where they start, to be filled in place.
    char *appendBytes(qsizetype count);
    void makeRoom(qsizetype count);
    void appendRecord(Tag tag, std::uint64_t valueBits);
    Record readRecord();
    double recordAsDouble(const Record &record) const;
    std::int64_t recordAsWhole(const Record &record, std::int64_t min, std::int64_t max,
                               const QString &typeName) const;
    void requireBytes(qsizetype count) const
    {
        if (remaining() < count)
            failEnd(count);
    }
    [[noreturn]] Q_DECL_COLD_FUNCTION void failEnd(qsizetype count) const;
    [[noreturn]] Q_DECL_COLD_FUNCTION void failTextLength(std::int32_t length) const;
    [[noreturn]] void failOutOfRange(const Record &record, const QString &typeName) const;
    // The value bytes of the record at the read position when it is whole and of this tag
    // (which it then passes), else nullptr: the caller takes the general path, which converts
    // other tags and raises the errors.
    const char *takeValueOf(Tag tag);
    // The general paths of the read functions.
    std::int32_t convertInt32();
    std::uint8_t convertByte();
    bool convertBoolean();
    double convertReal();
    float convertSingle();
    Money convertMoney();
    // The bytes of the text at the read position (offset: where they start in the data), which
    // the read position then passes.
    QByteArrayView takeText(qsizetype &offset);
    // The text of length bytes at offset, cut at its first zero byte.
    QString textAt(qsizetype offset, qsizetype length);
    Repeated &repeated();
    void startRepeated();

    // While values are written, m_data runs ahead of the stream's m_size with room for the
    // values to come (setting a QByteArray's size for every value would cost more than the
    // rest of writing); data() cuts it back.
    mutable QByteArray m_data;
    qsizetype m_size = 0;
    qsizetype m_pos = 0;
    QIODevice *m_device = nullptr;
    std::unique_ptr<Repeated> m_repeated; // made by the first text read
};

inline const char *SpecStream::takeValueOf(Tag tag)
{
    if (remaining() < RecordSize)
        return nullptr;
    const char *record = m_data.constData() + m_pos;
    if (qFromLittleEndian<std::uint16_t>(record) != static_cast<std::uint16_t>(tag))
        return nullptr;
    m_pos += RecordSize;
    return record + 8;
}

inline std::int32_t SpecStream::readInt32()
{
    const char *value = takeValueOf(Tag::Int32);
    return value ? qFromLittleEndian<std::int32_t>(value) : convertInt32();
}

inline std::uint8_t SpecStream::readByte()
{
    const char *value = takeValueOf(Tag::Byte);
    return value ? static_cast<std::uint8_t>(value[0]) : convertByte();
}

inline bool SpecStream::readBoolean()
{
    const char *value = takeValueOf(Tag::Boolean);
    return value ? qFromLittleEndian<std::uint16_t>(value) != 0 : convertBoolean();
}

inline double SpecStream::readReal()
{
    const char *value = takeValueOf(Tag::Real);
    return value ? std::bit_cast<double>(qFromLittleEndian<std::uint64_t>(value)) : convertReal();
}

inline float SpecStream::readSingle()
{
    const char *value = takeValueOf(Tag::Real);
    if (!value)
        return convertSingle();
    const double real = std::bit_cast<double>(qFromLittleEndian<std::uint64_t>(value));
    if (real >= -std::numeric_limits<float>::max() && real <= std::numeric_limits<float>::max())
        return static_cast<float>(real);
    m_pos -= RecordSize; // infinities, NaN and the refusal
    return convertSingle();
}

inline Money SpecStream::readMoney()
{
    const char *value = takeValueOf(Tag::Money);
    return value ? Money::fromRaw(qFromLittleEndian<std::int64_t>(value)) : convertMoney();
}

using TSpecStream = SpecStream;

} // namespace zxf
