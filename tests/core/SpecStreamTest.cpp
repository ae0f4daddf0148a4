/*
 * Tests fix the binary value format of SpecStream byte for byte: each number, date, money amount
 * or flag is a 16-byte record with a two-byte little-endian type tag at offset 0 and eight value
 * bytes at offset 8, while texts and line lists are a four-byte length followed by code page 1251
 * bytes with no tag. A stream either fills memory (or a device through a buffer) from writes, or
 * reads values back from the front, converting between numeric tags and raising zxf::Error that
 * names the offset where the bad value begins. The helpers at the top build records and length
 * prefixes by hand, so the tests can feed bytes the writer itself would never produce: odd
 * padding, wrong tags, cut or flipped data.
 */
#include "core/Cp1251.h"
#include "core/Error.h"
#include "core/SpecStream.h"

#include <QBuffer>
#include <QtEndian>
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <functional>
#include <limits>

namespace {

using zxf::Money;
using zxf::SpecStream;

// Turns a hex literal into raw bytes; used for input shorter than one whole record.
QByteArray hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text));
}

// A 16-byte record with the given tag and value bytes (8 bytes, little-endian), padding zero.
QByteArray record(std::uint16_t tag, std::uint64_t valueBits)
{
    // Starting from zeros keeps bytes 2 to 7 as zero padding; the tag takes bytes 0 and 1 and the
    // value bytes 8 to 15, so record(3, 7) is 03 00, six zeros, 07 and seven more zeros.
    QByteArray bytes(SpecStream::RecordSize, '\0');
    qToLittleEndian(tag, bytes.data());
    qToLittleEndian(valueBits, bytes.data() + 8);
    return bytes;
}

// The four-byte little-endian length that precedes text bytes; taking a signed value lets the
// tests build a negative length too.
QByteArray lengthPrefix(std::int32_t length)
{
    QByteArray bytes(4, '\0');
    qToLittleEndian(length, bytes.data());
    return bytes;
}

// Returns the message of the zxf::Error the action throws, or a marker text when it throws
// nothing, so a case that should fail shows up as a mismatched message instead of a silent pass;
// other exception types are not caught.
QString errorOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const zxf::Error &error) {
        return error.message();
    }
    return QStringLiteral("<no error>");
}

// The exact bytes of every kind of value, as order files of the old program hold them.
TEST(SpecStreamTest, WritesTheFileEncodingByteForByte)
{
    // name labels a failing case, write drives the stream, and bytes is the expected output in
    // lowercase hex, the form QByteArray::toHex gives.
    struct Case
    {
        const char *name;
        std::function<void(SpecStream &)> write;
        const char *bytes;
    };
    // Money is stored as its raw value, so Money::fromRaw(-10000) fills all eight value bytes;
    // texts carry only a length, and writeLines ends every line with CR LF, so "a" and "b" take 6
    // bytes; each code point outside the code page becomes one byte, the two-unit emoji included,
    // which is why the last case has length 4.
    const Case cases[] = {
        {"int32", [](SpecStream &s) { s.writeInt32(-2); }, "0300000000000000feffffff00000000"},
        {"byte", [](SpecStream &s) { s.writeByte(200); }, "1100000000000000c800000000000000"},
        {"true", [](SpecStream &s) { s.writeBoolean(true); }, "0b00000000000000ffff000000000000"},
        {"false", [](SpecStream &s) { s.writeBoolean(false); }, "0b000000000000000000000000000000"},
        {"real", [](SpecStream &s) { s.writeReal(1.5); }, "0500000000000000000000000000f83f"},
        {"date", [](SpecStream &s) { s.writeDate(2.0); }, "07000000000000000000000000000040"},
        {"money", [](SpecStream &s) { s.writeMoney(Money::fromRaw(-10000)); }, "0600000000000000f0d8ffffffffffff"},
        {"string", [](SpecStream &s) { s.writeString(QStringLiteral("Ок")); }, "02000000ceea"},
        {"empty string", [](SpecStream &s) { s.writeString(QString()); }, "00000000"},
        {"lines", [](SpecStream &s) { s.writeLines({QStringLiteral("a"), QStringLiteral("b")}); }, "06000000610d0a620d0a"},
        {"no lines", [](SpecStream &s) { s.writeLines({}); }, "00000000"},
        {"beyond 1251", [](SpecStream &s) { s.writeString(QStringLiteral("a漢😀b")); }, "04000000613f3f62"},
    };
    for (const Case &c : cases) {
        // A fresh stream per case, so every expected hex string starts at offset 0.
        SpecStream stream;
        c.write(stream);
        EXPECT_EQ(stream.data().toHex(), QByteArray(c.bytes)) << c.name;
    }
}

// The data taken between writes holds what was written by then, and later writes neither
// change a copy taken before nor lose what came first.
TEST(SpecStreamTest, DataTakenBetweenWritesStaysWhatWasWritten)
{
    SpecStream stream;
    stream.writeString(QStringLiteral("Окно"));
    // first holds the 4-byte length plus 4 text bytes, 8 bytes in all.
    const QByteArray first = stream.data();
    EXPECT_EQ(first, lengthPrefix(4) + QByteArray("\xCE\xEA\xED\xEE"));
    for (int i = 0; i < 1000; ++i)
        stream.writeInt32(i);
    // Each int32 adds exactly one record: 8 + 1000 × 16 = 16008 bytes.
    EXPECT_EQ(stream.data().size(), first.size() + 1000 * SpecStream::RecordSize);
    EXPECT_EQ(stream.size(), stream.data().size());
    EXPECT_EQ(stream.data().left(first.size()), first);
    EXPECT_EQ(first, lengthPrefix(4) + QByteArray("\xCE\xEA\xED\xEE"));

    // read back without taking the data first: the room kept for more values is no data
    stream.writeBoolean(true);
    // rewind moves the read position back to the start, so the stream that was written can be read
    // directly.
    stream.rewind();
    EXPECT_EQ(stream.readString(), QStringLiteral("Окно"));
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(stream.readInt32(), i);
    EXPECT_TRUE(stream.readBoolean());
    // After the last written value the stream must report its end, and a further read must throw
    // instead of reading the spare room behind the data.
    EXPECT_TRUE(stream.atEnd());
    EXPECT_THROW(stream.readInt32(), zxf::Error);
}

TEST(SpecStreamTest, EveryKindRoundTripsWithItsBoundaryValues)
{
    // A NaN and a 100000-character text are checked below as a bit pattern and as a long length.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const QString longText(100000, u'Ж');
    SpecStream out;
    out.writeInt32(std::numeric_limits<std::int32_t>::min());
    out.writeInt32(std::numeric_limits<std::int32_t>::max());
    out.writeByte(0);
    out.writeByte(255);
    out.writeBoolean(true);
    out.writeBoolean(false);
    // Negative zero, the largest double, the smallest subnormal and NaN only survive if reals
    // travel as their raw bits.
    out.writeReal(-0.0);
    out.writeReal(std::numeric_limits<double>::max());
    out.writeReal(std::numeric_limits<double>::denorm_min());
    out.writeReal(nan);
    out.writeDate(43830.75);
    // The int64 extremes check that money uses all eight value bytes with its sign.
    out.writeMoney(Money::fromRaw(std::numeric_limits<std::int64_t>::min()));
    out.writeMoney(Money::fromRaw(std::numeric_limits<std::int64_t>::max()));
    out.writeString(QStringLiteral("Ёё Окно №5 «ПВХ»"));
    out.writeString(longText);
    out.writeString(QString());
    // An empty line in the middle must be kept as its own line.
    out.writeLines({QStringLiteral("x"), QString(), QStringLiteral("Петля")});
    // A list holding one empty line is written as a lone CR LF and reads back as one empty line,
    // unlike an empty list, which reads back with no lines.
    out.writeLines({QString()});
    // Written as a double, read as a single: 1.1 must narrow to exactly the float 1.1f.
    out.writeReal(1.1);

    // A second stream over the written bytes, so the read depends on nothing but the data.
    SpecStream in(out.data());
    EXPECT_EQ(in.readInt32(), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(in.readInt32(), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(in.readByte(), 0);
    EXPECT_EQ(in.readByte(), 255);
    EXPECT_TRUE(in.readBoolean());
    EXPECT_FALSE(in.readBoolean());
    const double negativeZero = in.readReal();
    EXPECT_TRUE(negativeZero == 0 && std::signbit(negativeZero));
    EXPECT_EQ(in.readReal(), std::numeric_limits<double>::max());
    EXPECT_EQ(in.readReal(), std::numeric_limits<double>::denorm_min());
    EXPECT_TRUE(std::isnan(in.readReal()));
    EXPECT_EQ(in.readDate(), 43830.75);
    EXPECT_EQ(in.readMoney(), Money::fromRaw(std::numeric_limits<std::int64_t>::min()));
    EXPECT_EQ(in.readMoney(), Money::fromRaw(std::numeric_limits<std::int64_t>::max()));
    EXPECT_EQ(in.readString(), QStringLiteral("Ёё Окно №5 «ПВХ»"));
    EXPECT_EQ(in.readString(), longText);
    EXPECT_EQ(in.readString(), QString());
    EXPECT_EQ(in.readLines(), QStringList({QStringLiteral("x"), QString(), QStringLiteral("Петля")}));
    EXPECT_EQ(in.readLines(), QStringList({QString()}));
    EXPECT_EQ(in.readSingle(), 1.1f);
    EXPECT_TRUE(in.atEnd());
}

TEST(SpecStreamTest, TextEndsAtItsFirstZeroByte)
{
    // Five declared bytes with a zero byte at index 2, followed by an int32 record holding 7.
    SpecStream in(lengthPrefix(5) + QByteArray("ab\0cd", 5) + record(3, 7));
    EXPECT_EQ(in.readString(), QStringLiteral("ab"));
    EXPECT_EQ(in.readInt32(), 7) << "the whole declared length is consumed";
}

TEST(SpecStreamTest, LinesSplitOnAnyLineBreak)
{
    struct Case
    {
        QByteArray text;
        QStringList lines;
    };
    // CR LF, lone CR and lone LF each end a line; a final break adds no empty line, "\n\r" counts
    // as two breaks, and "a\r\r\nb" is a CR and then a CR LF, giving one empty line between.
    const Case cases[] = {
        {"a\r\nb\rc\nd", {"a", "b", "c", "d"}},
        {"a\r\n", {"a"}},
        {"a", {"a"}},
        {"", {}},
        {"\n\n", {"", ""}},
        {"a\r\r\nb", {"a", "", "b"}},
        {"a\n\rb", {"a", "", "b"}},
    };
    for (const Case &c : cases) {
        // Each text is fed as a length-prefixed block, the form writeLines produces.
        SpecStream in(lengthPrefix(static_cast<std::int32_t>(c.text.size())) + c.text);
        EXPECT_EQ(in.readLines(), c.lines) << c.text.toHex().constData();
    }
}

// The bytes of a literal, zero bytes included.
template <std::size_t N>
QByteArray literal(const char (&text)[N])
{
    // N - 1 drops the terminating zero of the literal while keeping any zero inside it, which the
    // QByteArray(const char *) constructor would cut off.
    return QByteArray(text, N - 1);
}

// Texts met again are shared instead of decoded anew; whatever the reader keeps of texts read
// before must never stand in for different bytes: other lengths, a difference in any byte (also
// between the first and the last eight), a zero byte that cuts a text to one met before, more
// distinct texts than it keeps.
TEST(SpecStreamTest, RepeatedTextsReadAsTheirOwnBytes)
{
    // Pairs differ in length only ("ab" to "abcdefghi"), in one middle byte ("ART-0001" and
    // "ART-0002"), or only past a zero byte ("K1" and "K1\0junk"); the two 300-byte texts differ
    // only after a zero, and the last one is cut to nothing.
    QList<QByteArray> texts = {"K1", literal("K1\0junk"), "K2", "ART-0001", "ART-0002", "ART-00012", "ab", "abc",
                               "abcd", "abcde", "abcdefgh", "abcdefghi", "\xCF\xF0\xE8\xEC\xE5\xF7\xE0\xED\xE8\xE5",
                               QByteArray(300, 'y'), QByteArray(300, 'y') + literal("\0z"), literal("\0a")};
    // the same first and last eight bytes
    for (int i = 0; i < 1000; ++i)
        texts.append("12345678" + QByteArray::number(i).rightJustified(4, '0') + "12345678");
    QByteArray data;
    QStringList expected;
    // The second round repeats every text, so any reuse of an earlier result is exercised against
    // all 1016 texts.
    for (int round = 0; round < 2; ++round) {
        for (const QByteArray &text : texts) {
            data += lengthPrefix(std::int32_t(text.size())) + text;
            const qsizetype zero = text.indexOf('\0');
            // The expected text is cut at its first zero byte and then decoded from the code page,
            // the same rule readString follows.
            expected.append(zxf::FromCp1251(zero < 0 ? text : text.left(zero)));
        }
    }
    // This stream is built with overBytes instead of the constructor used in the other tests.
    SpecStream in = SpecStream::overBytes(data);
    for (const QString &text : expected)
        ASSERT_EQ(in.readString(), text);
    EXPECT_TRUE(in.atEnd());

    // After rewinding, the first read is "K1" and the second is "K1\0junk" cut to "K1"; their
    // sharing data shows that equal decoded bytes really are reused.
    in.rewind();
    const QString first = in.readString();
    EXPECT_TRUE(in.readString().isSharedWith(first)) << "K1 cut at its zero byte is the K1 read before";
}

// The same for lists of lines.
TEST(SpecStreamTest, RepeatedLineListsReadAsTheirOwnBytes)
{
    struct Case
    {
        QByteArray text;
        QStringList lines;
    };
    // The two padded texts below have the same 20 bytes at both ends and differ only in their
    // middle letter.
    const QByteArray padding(20, 'p');
    const Case cases[] = {
        {"0=12\r\n", {"0=12"}},
        {"0=13\r\n", {"0=13"}},
        {"0=12\r\n1=3\r\n", {"0=12", "1=3"}},
        {literal("0=12\r\n\0" "1=3\r\n"), {"0=12"}},
        {padding + "\r\na\r\n" + padding, {padding, "a", padding}},
        {padding + "\r\nb\r\n" + padding, {padding, "b", padding}},
        {"\r\n", {""}},
    };
    // Two rounds again, so every list of lines is met a second time.
    QByteArray data;
    for (int round = 0; round < 2; ++round)
        for (const Case &c : cases)
            data += lengthPrefix(std::int32_t(c.text.size())) + c.text;
    // Every case is checked in both rounds against its own lines; the zero-byte case must give the
    // same single line as "0=12\r\n".
    SpecStream in = SpecStream::overBytes(data);
    for (int round = 0; round < 2; ++round)
        for (const Case &c : cases)
            EXPECT_EQ(in.readLines(), c.lines) << c.text.toHex().constData();
    EXPECT_TRUE(in.atEnd());
}

// A stream emptied and written again holds other bytes where the old text was.
TEST(SpecStreamTest, TextsReadBeforeClearAreNotReadAgain)
{
    // 676 two-letter texts; "ЖЖ" is also two bytes in the code page, so only the byte values tell
    // the old text from the new one at the same offset.
    for (char first = 'a'; first <= 'z'; ++first) {
        for (char second = 'a'; second <= 'z'; ++second) {
            const QString text = QString(QChar(first)) + QChar(second);
            SpecStream stream;
            stream.writeString(QStringLiteral("ЖЖ"));
            stream.rewind();
            stream.readString();
            // clear empties the stream, so the new text is written at offset 0, where "ЖЖ" was
            // read.
            stream.clear();
            stream.writeString(text);
            stream.rewind();
            ASSERT_EQ(stream.readString(), text);
        }
    }
}

// The reader converts whatever numeric record it finds to the type it is asked for.
TEST(SpecStreamTest, ConvertsEveryNumericTagToTheFieldType)
{
    // read gives its result as a double so one table can hold every target type.
    struct Case
    {
        const char *name;
        QByteArray data;
        std::function<double(SpecStream &)> read;
        double expected;
    };
    // The real's IEEE bit pattern, placed as the eight value bytes.
    auto bits = [](double value) { return std::bit_cast<std::uint64_t>(value); };
    auto asInt = [](SpecStream &s) { return double(s.readInt32()); };
    auto asByte = [](SpecStream &s) { return double(s.readByte()); };
    auto asBool = [](SpecStream &s) { return double(s.readBoolean()); };
    auto asReal = [](SpecStream &s) { return s.readReal(); };
    auto asSingle = [](SpecStream &s) { return double(s.readSingle()); };
    auto asDate = [](SpecStream &s) { return s.readDate(); };
    auto asMoneyRaw = [](SpecStream &s) { return double(s.readMoney().raw()); };
    // readCount with a limit of 10 and an item size of 0.
    auto asCount = [](SpecStream &s) { return double(s.readCount(10, 0)); };
    // Money has four decimals: int32 -7 reads as raw -70000 and raw 12345 as 1.2345; real 1.23456
    // rounds to raw 12346; rounding to whole numbers takes ties to even, so 2.5 gives 2 and 3.5
    // gives 4; a true flag, 0xFFFF, reads as -1; a nonzero number reads as true.
    const Case cases[] = {
        {"int32 as real", record(3, 7), asReal, 7},
        {"int32 as date", record(3, std::uint32_t(-3)), asDate, -3},
        {"int32 as money", record(3, std::uint32_t(-7)), asMoneyRaw, -70000},
        {"int32 -1 as boolean", record(3, std::uint32_t(-1)), asBool, 1},
        {"int32 0 as boolean", record(3, 0), asBool, 0},
        {"int32 as byte", record(3, 200), asByte, 200},
        {"byte as int32", record(17, 255), asInt, 255},
        {"byte as real", record(17, 9), asReal, 9},
        {"byte as money", record(17, 2), asMoneyRaw, 20000},
        {"real 2.5 as int32 (ties to even)", record(5, bits(2.5)), asInt, 2},
        {"real 3.5 as int32", record(5, bits(3.5)), asInt, 4},
        {"real -2.5 as int32", record(5, bits(-2.5)), asInt, -2},
        {"real 2.6 as int32", record(5, bits(2.6)), asInt, 3},
        {"real as byte", record(5, bits(254.7)), asByte, 255},
        {"real 0.5 as boolean", record(5, bits(0.5)), asBool, 1},
        {"real 0 as boolean", record(5, bits(0.0)), asBool, 0},
        {"real as money", record(5, bits(1.23456)), asMoneyRaw, 12346},
        {"real as single", record(5, bits(1.5)), asSingle, 1.5},
        {"real as date", record(5, bits(43000.25)), asDate, 43000.25},
        {"real as count", record(5, bits(2.0)) + QByteArray(8, '\0'), asCount, 2},
        {"date as real", record(7, bits(43000.75)), asReal, 43000.75},
        {"date as int32", record(7, bits(43000.75)), asInt, 43001},
        {"money as real", record(6, 12345), asReal, 1.2345},
        {"money 2.5 as int32 (ties to even)", record(6, 25000), asInt, 2},
        {"money 3.5 as int32", record(6, 35000), asInt, 4},
        {"money -2.5 as int32", record(6, std::uint64_t(-25000)), asInt, -2},
        {"money -2.5001 as int32", record(6, std::uint64_t(-25001)), asInt, -3},
        {"money as boolean", record(6, 1), asBool, 1},
        {"boolean true as int32", record(11, 0xFFFF), asInt, -1},
        {"boolean true as real", record(11, 0xFFFF), asReal, -1},
        {"boolean true as money", record(11, 0xFFFF), asMoneyRaw, -10000},
        {"boolean 1 as boolean (tolerated)", record(11, 1), asBool, 1},
        {"boolean false as int32", record(11, 0), asInt, 0},
    };
    for (const Case &c : cases) {
        // A new stream per case, so each read starts at offset 0.
        SpecStream in(c.data);
        EXPECT_EQ(c.read(in), c.expected) << c.name;
    }
}

// The old program wrote records from uninitialised memory: the padding may hold anything.
TEST(SpecStreamTest, ToleratesNonZeroPadding)
{
    // The low four value bytes hold 5 and the high four hold junk, which an int32 read must
    // ignore.
    QByteArray int32 = record(3, 0xDEADBEEF00000005ull);
    // Bytes 2 to 7, the gap between tag and value, are overwritten with 0x5A.
    int32.replace(2, 6, QByteArray(6, '\x5A'));
    // The low two value bytes mark true; the bytes above them are nonzero junk.
    QByteArray flag = record(11, 0x123456780000FFFFull);
    // Only the lowest value byte, 7, belongs to the byte value; the other seven are 0xFF.
    QByteArray byte = record(17, 0xFFFFFFFFFFFFFF07ull);
    SpecStream in(int32 + flag + byte);
    EXPECT_EQ(in.readInt32(), 5);
    EXPECT_TRUE(in.readBoolean());
    EXPECT_EQ(in.readByte(), 7);
}

TEST(SpecStreamTest, RefusesDamagedDataNamingTheOffset)
{
    struct Case
    {
        const char *name;
        QByteArray data;
        std::function<void(SpecStream &)> read;
        const char *message;
    };
    auto bits = [](double value) { return std::bit_cast<std::uint64_t>(value); };
    // One valid int32 record, used to move a failure to offset 16.
    const QByteArray seven = record(3, 7);
    // Offsets name where the failing value begins: 16 after one record. Text where a number is
    // expected fails as tag 12, since the length occupies the tag bytes. A huge length is reported
    // as asked against found, 2147483647 against 2. Money raw 30000000000000 is 3000000000.0000,
    // above int32. A count of 3 items of 16 bytes needs 48 of the 47 left.
    const Case cases[] = {
        {"nothing left for a record", {}, [](SpecStream &s) { s.readInt32(); },
         "Неожиданный конец данных в потоке по смещению 0: нужно 16 байт, осталось 0"},
        {"record cut short", seven + seven.left(10), [](SpecStream &s) { s.readInt32(); s.readReal(); },
         "Неожиданный конец данных в потоке по смещению 16: нужно 16 байт, осталось 10"},
        {"string length cut short", hex("0500"), [](SpecStream &s) { s.readString(); },
         "Неожиданный конец данных в потоке по смещению 0: нужно 4 байт, осталось 2"},
        {"string text cut short", seven + lengthPrefix(10) + "abc", [](SpecStream &s) { s.readInt32(); s.readString(); },
         "Ошибка чтения строки из потока!\r\nЗаказано: [10 символов], Считано: [3 символов]!\r\n(смещение 16)"},
        {"huge string length", lengthPrefix(0x7FFFFFFF) + "ab", [](SpecStream &s) { s.readString(); },
         "Ошибка чтения строки из потока!\r\nЗаказано: [2147483647 символов], Считано: [2 символов]!\r\n(смещение 0)"},
        {"string length -1", lengthPrefix(-1), [](SpecStream &s) { s.readString(); },
         "Недопустимая длина строки -1 в потоке по смещению 0"},
        {"unknown tag", record(4, 1), [](SpecStream &s) { s.readInt32(); },
         "Неизвестный тип значения 4 в потоке по смещению 0"},
        {"tag zero", seven + record(0, 0), [](SpecStream &s) { s.readInt32(); s.readBoolean(); },
         "Неизвестный тип значения 0 в потоке по смещению 16"},
        {"text where a number is expected", lengthPrefix(12) + "Zorvex Order", [](SpecStream &s) { s.readInt32(); },
         "Неизвестный тип значения 12 в потоке по смещению 0"},
        {"real beyond int32", record(5, bits(3e9)), [](SpecStream &s) { s.readInt32(); },
         "Значение 3000000000 в потоке по смещению 0 не помещается в поле типа \"целое\""},
        {"NaN as int32", record(5, bits(std::numeric_limits<double>::quiet_NaN())), [](SpecStream &s) { s.readInt32(); },
         "Значение nan в потоке по смещению 0 не помещается в поле типа \"целое\""},
        {"int32 256 as byte", record(3, 256), [](SpecStream &s) { s.readByte(); },
         "Значение 256 в потоке по смещению 0 не помещается в поле типа \"байт\""},
        {"int32 -1 as byte", record(3, std::uint32_t(-1)), [](SpecStream &s) { s.readByte(); },
         "Значение -1 в потоке по смещению 0 не помещается в поле типа \"байт\""},
        {"money beyond int32", record(6, 30000000000000ull), [](SpecStream &s) { s.readInt32(); },
         "Значение 3000000000.0000 в потоке по смещению 0 не помещается в поле типа \"целое\""},
        {"real beyond money", record(5, bits(1e300)), [](SpecStream &s) { s.readMoney(); },
         "Значение 1.0000000000000001e+300 в потоке по смещению 0 не помещается в поле типа \"денежное\""},
        {"real beyond single", record(5, bits(1e40)), [](SpecStream &s) { s.readSingle(); },
         "Значение 1e+40 в потоке по смещению 0 не помещается в поле типа \"вещественное одинарной точности\""},
        {"negative count", record(3, std::uint32_t(-1)), [](SpecStream &s) { s.readCount(100); },
         "Недопустимое число элементов списка -1 в потоке по смещению 0"},
        {"count above its limit", record(3, 101) + QByteArray(2000, '\0'), [](SpecStream &s) { s.readCount(100); },
         "Число элементов списка 101 в потоке по смещению 0 больше допустимого (100)"},
        {"count that cannot fit", record(3, 3) + QByteArray(47, '\0'), [](SpecStream &s) { s.readCount(100, 16); },
         "Число элементов списка 3 в потоке по смещению 0 не помещается в оставшиеся 47 байт"},
    };
    for (const Case &c : cases) {
        // A fresh stream per case; the message must match exactly.
        SpecStream in(c.data);
        EXPECT_EQ(errorOf([&] { c.read(in); }), QString::fromUtf8(c.message)) << c.name;
    }
}

TEST(SpecStreamTest, CountThatFitsIsAccepted)
{
    // Two items of 16 bytes fit the 32 bytes left exactly, and a count equal to its limit is
    // allowed.
    SpecStream in(record(3, 2) + QByteArray(32, '\0'));
    EXPECT_EQ(in.readCount(2, 16), 2);
}

// A small list record read the way a file reader walks it: count, then items.
void readPointList(SpecStream &in)
{
    // Each item is two int32 records, so the count is checked against 32 bytes per item.
    const int count = in.readCount(100000, 2 * SpecStream::RecordSize);
    for (int i = 0; i < count; ++i) {
        in.readInt32();
        in.readInt32();
    }
    // A text, a line list, money and a flag after the items, so the stream mixes records and
    // length-prefixed blocks.
    in.readString();
    in.readLines();
    in.readMoney();
    in.readBoolean();
}

// Every cut and every flipped byte of a valid stream either reads or raises zxf::Error:
// never a crash, a hang or a huge allocation.
TEST(SpecStreamTest, DamagedCopiesOfAValidStreamFailCleanly)
{
    // Written in exactly the shape readPointList reads.
    SpecStream out;
    out.writeInt32(3);
    for (int i = 0; i < 3; ++i) {
        out.writeInt32(i * 1000);
        out.writeInt32(-i);
    }
    out.writeString(QStringLiteral("Поворотно-откидная"));
    out.writeLines({QStringLiteral("0=12"), QStringLiteral("1=7")});
    out.writeMoney(Money::fromRaw(123456));
    out.writeBoolean(true);
    const QByteArray valid = out.data();

    SpecStream whole(valid);
    EXPECT_NO_THROW(readPointList(whole));

    // Every cut drops at least the flag's record, so each prefix, the empty one included, must
    // throw.
    for (qsizetype cut = 0; cut < valid.size(); ++cut) {
        SpecStream in(valid.left(cut));
        EXPECT_THROW(readPointList(in), zxf::Error) << "cut at " << cut;
    }
    for (qsizetype at = 0; at < valid.size(); ++at) {
        // Four byte values at every position; the result is ignored, so only a crash, a hang or an
        // exception other than zxf::Error fails the test.
        for (const char value : {'\x00', '\x7F', '\x80', '\xFF'}) {
            QByteArray damaged = valid;
            damaged[at] = value;
            SpecStream in(damaged);
            try {
                readPointList(in);
            } catch (const zxf::Error &) {
            }
        }
    }
}

// A stream over a device hands it the very bytes a stream in memory holds, whatever its
// buffer: values that do not fit what is left of it, texts longer than all of it.
TEST(SpecStreamTest, WritingThroughABufferGivesTheDeviceTheSameBytes)
{
    // Texts of 0 to 6 characters between records move later writes to many offsets within the
    // buffer.
    const auto writeValues = [](SpecStream &s) {
        s.writeString(QStringLiteral("Окно"));
        for (int i = 0; i < 50; ++i) {
            s.writeInt32(i);
            s.writeString(QString(i % 7, u'ж'));
        }
        s.writeString(QString(300, u'Ж'));
        s.writeLines({QString(200, u'a'), QStringLiteral("b")});
        s.writeMoney(Money::fromRaw(-1));
    };
    SpecStream memory;
    writeValues(memory);
    // 1 is smaller than any value, 16 is exactly one record, 17 leaves one byte that the next
    // record straddles, and 100 is shorter than the 300-character text.
    for (const qsizetype bufferSize : {qsizetype(1), qsizetype(16), qsizetype(17), qsizetype(100), SpecStream::DefaultBufferSize}) {
        QBuffer device;
        device.open(QIODevice::WriteOnly);
        // The stream writes to the device through a buffer of the given size.
        SpecStream stream(device, bufferSize);
        writeValues(stream);
        // Bytes still held in the buffer reach the device only on flush, so it comes before the
        // comparison.
        stream.flush();
        EXPECT_EQ(device.data().toHex(), memory.data().toHex()) << "buffer of " << bufferSize;
    }
}

} // namespace
