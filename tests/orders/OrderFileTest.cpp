// Order and selection files: exact round trips, every older layout, the version refusals,
// damaged data and failed writes.

#include "CaseName.h"
#include "FailingDevice.h"
#include "LegacyOrderWriter.h"
#include "OrderSamples.h"

#include "core/Messages.h"
#include "core/SpecStream.h"
#include "engine/Construction.h"
#include "orders/AtomicFile.h"
#include "core/Error.h"
#include "orders/LastOrderNumber.h"
#include "orders/OrderJson.h"
#include "orders/SelectionJson.h"
#include "orders/Order.h"
#include "orders/OrderSelection.h"
#include "orders/VersionPolicy.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <ostream>

using namespace zxf;
using namespace zxf::test;
using Status = FileLoadResult::Status;

namespace {

// Keeps every message box shown.
class RecordingSink final : public MessageSink
{
public:
    // Every text passed to show, confirm or askTwoButtons is appended here in call order, so tests
    // can check both how many boxes appeared and their exact wording.
    QStringList texts;
    void show(Kind, const QString &text) override { texts << text; }
    bool confirm(const QString &text, bool) override
    {
        texts << text;
        // confirm returns the answer field, true unless a test changes it, so a confirmation never
        // blocks the code under test.
        return answer;
    }
    int askTwoButtons(const QString &text, const QString &, const QString &, const QString &) override
    {
        texts << text;
        // Always picks the first button, whatever the question.
        return 1;
    }
    bool answer = true;
};

// Each test gets a fresh temporary folder, this recording sink installed as the message sink, and
// a policy that accepts every conversion.
class OrderFileTest : public ::testing::Test
{
protected:
    void SetUp() override { SetMessageSink(&sink); }
    // Both the global sink and the AtomicFile device wrapper outlive a test, so they are cleared
    // here; a FailingDevice wrapper left installed would make the saves of later tests fail.
    void TearDown() override
    {
        SetMessageSink(nullptr);
        AtomicFile::setDeviceWrapper({});
    }

    QString path(const QString &name) const { return dir.filePath(name); }
    void writeBytes(const QString &name, const QByteArray &data) const
    {
        // Replaces the whole file; the ASSERT ends only this helper, not the calling test.
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(data);
    }
    QByteArray readBytes(const QString &name) const
    {
        QFile f(path(name));
        // A missing or unreadable file reads as an empty array, so a comparison against expected
        // bytes fails instead of throwing.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Loads the bytes as an order file that must be refused: the order and the file stay as
    // they were, and the one message shown is returned.
    QString refusedLoadMessage(const QByteArray &bytes)
    {
        writeBytes(QStringLiteral("refused.zfo370"), bytes);
        TzxfOrder order;
        order.Customer = QStringLiteral("before");
        bool converted = false;
        EXPECT_FALSE(order.LoadFromFile(path(QStringLiteral("refused.zfo370")), converted));
        EXPECT_EQ(order.Customer, QStringLiteral("before"));
        // A refused load must not stamp the file's version on the order: FileVersion stays at the
        // current version a fresh order starts with.
        EXPECT_EQ(order.FileVersion, TzxfOrder::CurrentVersion);
        EXPECT_EQ(order.Count(), 0);
        // Loading never writes back, so the file must still hold exactly the bytes written.
        EXPECT_EQ(readBytes(QStringLiteral("refused.zfo370")), bytes);
        EXPECT_EQ(sink.texts.size(), 1);
        // value(0) yields an empty string when no message was shown, after the size check above
        // has already failed.
        return sink.texts.value(0);
    }

    QTemporaryDir dir;
    RecordingSink sink;
    // Answers yes to each conversion question and keeps the last one, which the legacy tests
    // compare.
    FixedVersionPolicy convert{true};
};

TEST_F(OrderFileTest, OrderReadsBackEqualAndWritesTheSameBytes)
{
    TzxfOrder original;
    FillOrder(original, 3);
    original.Material = 5;
    const QByteArray bytes = original.SaveToBytes();

    TzxfOrder copy;
    // Bytes written now carry the current version, so the status must be Loaded, not Converted.
    const FileLoadResult result = copy.LoadFromBytes(bytes, convert);
    ASSERT_EQ(result.status, Status::Loaded) << result.message.toStdString();
    original.Material = 0; // not part of the file
    EXPECT_EQ(OrderDifference(original, copy), QString());
    EXPECT_EQ(copy.Material, 0);
    // The reader links each loaded position back to the order that read it, not to the one it was
    // written from.
    EXPECT_EQ(copy.Positions(0)->Order, &copy);
    // Writing the read order again must give identical bytes, so no field is lost or altered by a
    // round trip.
    EXPECT_EQ(copy.SaveToBytes(), bytes);
}

// A large order is composed in memory in a buffer sized from an estimate and grown where the
// estimate falls short, and saved through the write buffer many times over: either way the
// file is the stream, and a save failing after several buffers keeps the old file and leaves
// nothing beside it.
TEST_F(OrderFileTest, LargeOrderWritesItsStreamAndAFailedWriteKeepsTheFile)
{
    TzxfOrder order;
    FillOrder(order, 2503);
    SpecStream sequential;
    order.SaveToStream(sequential);
    // SaveToBytes composes in its estimated buffer while SaveToStream writes record by record;
    // equal output shows that growing the buffer keeps every byte in place.
    EXPECT_EQ(order.SaveToBytes(), sequential.data());
    const QString name = path(QStringLiteral("large.zfo370"));
    order.WriteFile(name);
    EXPECT_EQ(readBytes(QStringLiteral("large.zfo370")), sequential.data());

    // Every AtomicFile save now goes through a FailingDevice that stops after 5,000,000 bytes; the
    // 3000-position order below is saved through it and must throw Error.
    AtomicFile::setDeviceWrapper([](QIODevice &target) { return std::make_unique<FailingDevice>(target, 5'000'000); });
    TzxfOrder other;
    FillOrder(other, 3000);
    EXPECT_THROW(other.WriteFile(name), Error);
    EXPECT_EQ(readBytes(QStringLiteral("large.zfo370")), sequential.data());
    // Only the earlier file is left in the folder, so the failed save removed its temporary file.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("large.zfo370")});
}

TEST_F(OrderFileTest, EmptyOrderEndsWithEmptyNoteAndZeroPositions)
{
    TzxfOrder order;
    const QByteArray bytes = order.SaveToBytes();
    // The last bytes of an empty order are the note's int32 length prefix followed by one record
    // holding the position count.
    const QByteArray tail = bytes.right(4 + SpecStream::RecordSize);
    EXPECT_EQ(qFromLittleEndian<qint32>(tail.constData()), 0); // the note's length
    SpecStream count(tail.mid(4));
    EXPECT_EQ(count.readInt32(), 0);
    // A record's first byte is its tag; 3 is the tag the damage cases below also write for int32
    // counts.
    EXPECT_EQ(static_cast<unsigned char>(tail.at(4)), 3); // written as an int32 record
}

TEST_F(OrderFileTest, SaveToFileSetsTheCurrentVersionAndLoadFromFileReadsIt)
{
    TzxfOrder order;
    FillOrder(order);
    // An old version set on purpose, to show that SaveToFile replaces it rather than writing it
    // out.
    order.FileVersion = QStringLiteral("01.01.2001");
    ASSERT_TRUE(order.SaveToFile(path(QStringLiteral("a.zfo370"))));
    EXPECT_EQ(order.FileVersion, TzxfOrder::CurrentVersion);

    TzxfOrder copy;
    bool converted = true;
    ASSERT_TRUE(copy.LoadFromFile(path(QStringLiteral("a.zfo370")), converted));
    // A file in the current version loads without conversion, so converted is cleared from its
    // initial true.
    EXPECT_FALSE(converted);
    EXPECT_EQ(OrderDifference(order, copy), QString());
    EXPECT_TRUE(sink.texts.isEmpty());
    // An empty path makes SaveToFile return false rather than throw.
    EXPECT_FALSE(order.SaveToFile(QString()));
}

// Older layouts: what each one leaves out and what the reader makes of it.
struct LegacyCase
{
    const char *version;
    bool legacyTexts;   // two texts instead of the four codes
    bool positionDorn;  // one backset per position for both sashes
    // Whether furniture items carry their Trace text in this layout.
    bool trace;
    // Whether furniture items carry their Note in this layout.
    bool note;
    // Whether items carry SideNo and ComplectID; no case below sets it, so these always read back
    // as zero and empty here.
    bool sideAndComplect;
};

// Lets gtest print a case by its version alone in failure output.
void PrintTo(const LegacyCase &c, std::ostream *out)
{
    *out << "version " << c.version;
}

// "10_12_2008": the version with its full stops, which test names cannot hold, as underscores.
std::string VersionName(const ::testing::TestParamInfo<LegacyCase> &info)
{
    // Serves as the name generator of the instantiation below.
    return QString::fromLatin1(info.param.version).replace(QLatin1Char('.'), QLatin1Char('_')).toStdString();
}

class LegacyOrderTest : public OrderFileTest, public ::testing::WithParamInterface<LegacyCase>
{
};

TEST_P(LegacyOrderTest, ReadsTheOlderLayoutAfterTheConversionQuestion)
{
    // Each flag of the case says which fields the writer leaves out for this version, and so which
    // ones must read back as empty or zero.
    const LegacyCase c = GetParam();
    TzxfOrder source;
    FillOrder(source, 2);
    source.LegacyText1 = QStringLiteral("старое поле 1");
    source.LegacyText2 = QStringLiteral("старое поле 2");
    const QString version = QString::fromLatin1(c.version);

    TzxfOrder order;
    // WriteLegacyOrder writes the source in the layout of the given version; the reader must see
    // that the version is older and ask the policy first.
    const FileLoadResult result = order.LoadFromBytes(WriteLegacyOrder(source, version), convert);
    ASSERT_EQ(result.status, Status::Converted) << result.message.toStdString();
    EXPECT_EQ(convert.lastQuestion(), QStringLiteral("Необходимо конвертировать файл заказа!\r\nЗагружаемая версия: %1"
                                                     "\r\nТекущая версия: 26.12.2019")
                                          .arg(version));
    // A converted order keeps the version it was read from, whereas SaveToFile restamps the
    // current one.
    EXPECT_EQ(order.FileVersion, version);
    EXPECT_EQ(order.LegacyText1, c.legacyTexts ? source.LegacyText1 : QString());
    EXPECT_EQ(order.LegacyText2, c.legacyTexts ? source.LegacyText2 : QString());
    // Layouts with the two legacy texts have no Falz or OpenType, so both stay zero.
    EXPECT_EQ(order.Falz, c.legacyTexts ? 0 : source.Falz);
    EXPECT_EQ(order.OpenType, c.legacyTexts ? 0 : source.OpenType);
    EXPECT_EQ(order.Note, source.Note);
    ASSERT_EQ(order.Count(), 2);
    for (int i = 0; i < 2; ++i) {
        const TzxfConstruction &read = *order.Positions(i);
        const TzxfConstruction &written = *source.Positions(i);
        EXPECT_EQ(read.Name, written.Name);
        EXPECT_EQ(read.Cost, written.Cost);
        EXPECT_EQ(read.Sash1->DornCode, written.Sash1->DornCode);
        // With one backset per position the writer stores Sash1's code, and the reader gives that
        // value to both sashes.
        EXPECT_EQ(read.Sash2->DornCode, c.positionDorn ? written.Sash1->DornCode : written.Sash2->DornCode);
        EXPECT_EQ(read.Sash2->Materials, written.Sash2->Materials);
        // Only the first item of Sash1 is compared; at(0) relies on FillOrder giving that sash at
        // least one item.
        const TzxfFurnItem &item = read.Sash1->Composition->Items.at(0);
        const TzxfFurnItem &expected = written.Sash1->Composition->Items.at(0);
        EXPECT_EQ(item.Article, expected.Article);
        EXPECT_EQ(item.Length, expected.Length);
        EXPECT_EQ(item.Trace, c.trace ? expected.Trace : QString());
        EXPECT_EQ(item.Note, c.note ? expected.Note : QString());
        EXPECT_EQ(item.SideNo, c.sideAndComplect ? expected.SideNo : 0);
        EXPECT_EQ(item.ComplectID, c.sideAndComplect ? expected.ComplectID : QString());
    }
}

TEST_P(LegacyOrderTest, DeclinedConversionFailsAndKeepsTheOrder)
{
    TzxfOrder source;
    FillOrder(source, 1);
    TzxfOrder order;
    order.OrderNo = QStringLiteral("keep");
    // The policy answers no to the conversion question.
    FixedVersionPolicy decline(false);
    const FileLoadResult result = order.LoadFromBytes(WriteLegacyOrder(source, QString::fromLatin1(GetParam().version)), decline);
    EXPECT_EQ(result.status, Status::ConversionDeclined);
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(order.OrderNo, QStringLiteral("keep"));
    // As with any refused file, the version found in the file is not kept.
    EXPECT_EQ(order.FileVersion, TzxfOrder::CurrentVersion);
}

// Each row gives the version, then legacyTexts, positionDorn, trace, note and sideAndComplect in
// field order.
INSTANTIATE_TEST_SUITE_P(Versions, LegacyOrderTest,
                         ::testing::Values(LegacyCase{"10.12.2008", true, true, false, false, false},
                                           LegacyCase{"10.12.2009", false, true, false, false, false},
                                           LegacyCase{"05.10.2015", false, true, false, false, false},
                                           LegacyCase{"06.10.2015", false, true, true, false, false},
                                           LegacyCase{"03.03.2019", false, true, true, true, false},
                                           LegacyCase{"22.07.2019", false, true, true, true, false},
                                           LegacyCase{"23.07.2019", false, false, true, true, false},
                                           // a date late in a year: the old key put it after 02.01.2020
                                           LegacyCase{"31.12.2009", false, true, false, false, false},
                                           LegacyCase{"25.12.2019", false, false, true, true, false}),
                         VersionName);

// Versions the reader must refuse: later dates, and the current date written differently.
struct NewerCase
{
    // Names the test through CaseName; version is written into the file exactly as it stands.
    const char *name;
    const char *version;
};

void PrintTo(const NewerCase &c, std::ostream *out)
{
    *out << "version \"" << c.version << '"';
}

class NewerOrderTest : public OrderFileTest, public ::testing::WithParamInterface<NewerCase>
{
};

TEST_P(NewerOrderTest, IsRefusedWithTheWarningAndTheFileStaysUntouched)
{
    TzxfOrder source;
    FillOrder(source, 1);
    const QString version = QString::fromLatin1(GetParam().version);
    // Beyond the warning's text, refusedLoadMessage checks that the order, the file and the
    // message count stay as they were.
    EXPECT_EQ(refusedLoadMessage(WriteLegacyOrder(source, version)),
              QStringLiteral("Вы пытаетесь открыть заказ, созданный более новой версией программы, чем текущая.\r\n"
                             "Данный модуль технолога поддерживает файлы заказа\r\nверсии не старше: 26.12.2019!\r\n"
                             "Загружаемая версия: %1")
                  .arg(version));
}

// Besides later versions, each spelling that differs from the current version's exact form, such
// as a five-digit year, a trailing blank or parts without leading zeros, must be refused as newer
// rather than parsed loosely.
INSTANTIATE_TEST_SUITE_P(Versions, NewerOrderTest,
                         ::testing::Values(NewerCase{"NextYear", "01.01.2020"}, NewerCase{"NextDay", "27.12.2019"},
                                           NewerCase{"FiveDigitYear", "26.12.02019"},
                                           NewerCase{"TrailingBlank", "26.12.2019 "},
                                           NewerCase{"UnpaddedParts", "1.1.2030"}),
                         CaseName());

// Damaged data: each case changes a valid file and must fail with a clear message.
struct DamageCase
{
    const char *name;
    // Takes a valid file's bytes and returns the damaged copy.
    std::function<QByteArray(const QByteArray &)> damage;
    const char *reason; // a part of the message
};

void PrintTo(const DamageCase &c, std::ostream *out)
{
    *out << c.name << " (\"" << c.reason << "\")";
}

// Overwrites one record in a copy: the 16-bit tag at its start and the 64-bit value eight bytes
// in, both little-endian. Tag 3 with 0xFFFFFFFF leaves the low four value bytes all 0xFF, which an
// int32 read takes as -1.
QByteArray withRecord(const QByteArray &data, qsizetype offset, quint16 tag, qint64 value)
{
    QByteArray result = data;
    qToLittleEndian<quint16>(tag, result.data() + offset);
    qToLittleEndian<qint64>(value, result.data() + offset + 8);
    return result;
}

// Offset of the position count in an order written by FillOrder.
qsizetype positionCountOffset()
{
    TzxfOrder header;
    FillOrder(header, 0);
    // An order from FillOrder with no positions ends in its position-count record, which starts
    // one RecordSize before the end; the damage cases rely on FillOrder writing the same header
    // whatever the position count.
    return header.SaveToBytes().size() - SpecStream::RecordSize;
}

class DamagedOrderTest : public OrderFileTest, public ::testing::WithParamInterface<DamageCase>
{
};

TEST_P(DamagedOrderTest, FailsWithAClearMessageAndChangesNothing)
{
    TzxfOrder source;
    FillOrder(source, 2);
    // Damaged bytes go through the full file load, so the order, the file and the single message
    // are checked as for a refused version.
    const QString message = refusedLoadMessage(GetParam().damage(source.SaveToBytes()));
    EXPECT_TRUE(message.startsWith(QStringLiteral("Ошибка загрузки заказа!\r\n(")));
    EXPECT_TRUE(message.contains(QString::fromUtf8(GetParam().reason))) << message.toStdString();
}

// Strings are an int32 length and their bytes, so 4 + 27 skips the 27-byte signature and 4 + 10
// the ten-character version: the first record starts at byte 45.
const qsizetype FirstRecord = 4 + 27 + 4 + 10; // after the signature and the version

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedOrderTest,
    ::testing::Values(
        DamageCase{"EndsEarly", [](const QByteArray &d) { return d.left(d.size() - 3); }, "конец данных"},
        DamageCase{"UnknownTag", [](const QByteArray &d) { return withRecord(d, FirstRecord, 9, 1); },
                   "Неизвестный тип значения 9"},
        DamageCase{"NegativePositionCount",
                   [](const QByteArray &d) {
                       // Reads as a position count of -1.
                       return withRecord(d, positionCountOffset(), 3, 0xFFFFFFFF);
                   },
                   "Недопустимое число элементов списка -1"},
        DamageCase{"HugePositionCount",
                   [](const QByteArray &d) {
                       // 900000 positions cannot come from the few bytes left after the count.
                       return withRecord(d, positionCountOffset(), 3, 900000);
                   },
                   "не помещается"},
        DamageCase{"SideCountAbovePointCount",
                   [](const QByteArray &d) {
                       // the first position's Sash1: its point count, 4 points, then the side count
                       TzxfConstruction position;
                       FillPosition(position, 0);
                       SpecStream whole, sash1, sash2;
                       position.SaveToStream(whole);
                       position.Sash1->SaveToStream(sash1);
                       position.Sash2->SaveToStream(sash2);
                       // The first position starts right after the count record, and its stream
                       // ends with Sash1 then Sash2, so subtracting both sash sizes from the
                       // position's end lands on Sash1's first record.
                       const qsizetype sashStart = positionCountOffset() + SpecStream::RecordSize + whole.size()
                                                   - sash1.size() - sash2.size();
                       // Record 0 is the point count and records 1 to 8 the four points, so record
                       // 9 is the side count; 5 exceeds the 4 points.
                       return withRecord(d, sashStart + 9 * SpecStream::RecordSize, 3, 5);
                   },
                   "Число сторон створки (5) больше числа ее вершин (4)"},
        DamageCase{"StringLengthBeyondEnd",
                   [](const QByteArray &d) {
                       QByteArray r = d;
                       // Five records past the first stands a string whose int32 length prefix
                       // becomes 0x7FFFFFF0, far beyond the end of the data.
                       qToLittleEndian<qint32>(0x7FFFFFF0, r.data() + FirstRecord + 5 * SpecStream::RecordSize);
                       return r;
                   },
                   "Ошибка чтения строки из потока!"},
        DamageCase{"NegativeStringLength",
                   [](const QByteArray &d) {
                       QByteArray r = d;
                       // The same string's length prefix, set to -1.
                       qToLittleEndian<qint32>(-1, r.data() + FirstRecord + 5 * SpecStream::RecordSize);
                       return r;
                   },
                   "Недопустимая длина строки -1"},
        DamageCase{"TrailingData", [](const QByteArray &d) { return d + QByteArray(16, '\0'); }, "Лишние данные"},
        DamageCase{"VersionNotANumber",
                   [](const QByteArray &d) {
                       QByteArray r = d;
                       // Byte 35 is the first character of the version string, just past the
                       // signature and the version's length prefix.
                       r[4 + 27 + 4] = 'x';
                       return r;
                   },
                   "Неверный формат версии файла"}),
    CaseName());

TEST_F(OrderFileTest, EveryTruncationFailsCleanly)
{
    TzxfOrder source;
    FillOrder(source, 1);
    const QByteArray bytes = source.SaveToBytes();
    // Each prefix from zero bytes up to one short of the whole must fail, including cuts inside a
    // record or a string.
    for (qsizetype size = 0; size < bytes.size(); ++size) {
        TzxfOrder order;
        const FileLoadResult result = order.LoadFromBytes(bytes.left(size), convert);
        ASSERT_EQ(result.status, Status::Failed) << "cut at " << size;
        // Even a cut after the position has been read leaves the order empty, so a failed read
        // adds nothing.
        ASSERT_EQ(order.Count(), 0);
    }
}

TEST_F(OrderFileTest, TextEndsAtItsFirstZeroByte)
{
    TzxfOrder source;
    source.OrderNo = QStringLiteral("PLACEHOLDER");
    QByteArray bytes = source.SaveToBytes();
    const qsizetype at = bytes.indexOf("PLACEHOLDER");
    // Swaps the 4-byte length prefix and the 11 text bytes for a length of 5 and the bytes a, b,
    // zero, c, d; the reader consumes all five bytes but keeps only "ab", and the rest of the file
    // still loads.
    bytes.replace(at - 4, 4 + 11, QByteArray("\x05\x00\x00\x00" "ab\0cd", 9));
    TzxfOrder order;
    ASSERT_TRUE(order.LoadFromBytes(bytes, convert).ok());
    EXPECT_EQ(order.OrderNo, QStringLiteral("ab"));
}

// Orders and selections alike: a write that fails at any point shows the reason and keeps the
// previous file, with no temporary file left beside it.
TEST_F(OrderFileTest, FailedWriteKeepsThePreviousFileAndReportsTheReason)
{
    struct Kind
    {
        const char *file;
        // Builds an order or a selection with the given number of positions or items, as an
        // OrderDocument, so one loop covers both types.
        std::function<std::unique_ptr<OrderDocument>(int size)> make;
        QString message;
    };
    const Kind kinds[] = {
        {"order.zfo370",
         [](int size) {
             auto order = std::make_unique<TzxfOrder>();
             FillOrder(*order, size);
             return std::unique_ptr<OrderDocument>(std::move(order));
         },
         QStringLiteral("Ошибка сохранения заказа!\r\n(")},
        {"sel.zfs370",
         [](int size) {
             auto selection = std::make_unique<TzxfOrderSelection>();
             FillSelection(*selection, size);
             return std::unique_ptr<OrderDocument>(std::move(selection));
         },
         QStringLiteral("Ошибка сохранения выборки!\r\n(")},
    };
    QStringList written;
    for (const Kind &kind : kinds) {
        const QString file = QString::fromLatin1(kind.file);
        // This one-element file is the previous file each failed save must leave intact.
        ASSERT_TRUE(kind.make(1)->SaveToFile(path(file)));
        written << file;
        const QByteArray before = readBytes(file);
        // The device fails before the first byte, after 100 bytes, and one byte short of the
        // previous file's size.
        for (qint64 budget : {qint64(0), qint64(100), qint64(before.size() - 1)}) {
            AtomicFile::setDeviceWrapper([budget](QIODevice &target) {
                return std::make_unique<FailingDevice>(target, budget);
            });
            sink.texts.clear();
            EXPECT_FALSE(kind.make(4)->SaveToFile(path(file)));
            ASSERT_EQ(sink.texts.size(), 1);
            EXPECT_TRUE(sink.texts.at(0).startsWith(kind.message)) << sink.texts.at(0).toStdString();
            // FailingDevice reports a full disk, and the shown message must carry that reason
            // after the kind's prefix.
            EXPECT_TRUE(sink.texts.at(0).contains(QStringLiteral("No space left on device")));
            EXPECT_EQ(readBytes(file), before);
            // The folder holds just the files saved so far, so no temporary file outlives a failed
            // save.
            EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), written);
        }
        // Cleared before the next kind, whose first save must succeed.
        AtomicFile::setDeviceWrapper({});
    }
}

TEST_F(OrderFileTest, WriteIntoAMissingFolderFailsWithTheReason)
{
    TzxfOrder order;
    // The subfolder does not exist, so the save fails and shows exactly one save-error message.
    EXPECT_FALSE(order.SaveToFile(path(QStringLiteral("missing/order.zfo370"))));
    ASSERT_EQ(sink.texts.size(), 1);
    EXPECT_TRUE(sink.texts.at(0).startsWith(QStringLiteral("Ошибка сохранения заказа!")));
}

TEST_F(OrderFileTest, MissingFileFails)
{
    TzxfOrder order;
    bool converted = false;
    // A missing file returns false with a single load-error message.
    EXPECT_FALSE(order.LoadFromFile(path(QStringLiteral("none.zfo370")), converted));
    ASSERT_EQ(sink.texts.size(), 1);
    EXPECT_TRUE(sink.texts.at(0).startsWith(QStringLiteral("Ошибка загрузки заказа!\r\n(")));
}

// Answers the conversion question of an older file, halfway through its read, after making
// its change to the file.
class ChangingPolicy final : public VersionPolicy
{
public:
    explicit ChangingPolicy(std::function<void()> change) : m_change(std::move(change)) {}
    bool confirmConversion(const QString &) override
    {
        // The change runs while the read waits on the conversion question, so all the reader takes
        // after the answer comes from the changed file.
        m_change();
        return true;
    }
    // Not reached in this test: the file's version is older than the current one.
    void refuseNewerVersion(const QString &) override {}

private:
    std::function<void()> m_change;
};

// The file is read from its mapping: one that another program changes while it is read is
// refused, and the order keeps what it had.
TEST_F(OrderFileTest, AFileChangedWhileReadIsRefusedAndTheOrderKept)
{
    struct Case
    {
        const char *name;
        std::function<void(const QString &file)> change;
        Status status;
    };
    const Case cases[] = {
        {"untouched", [](const QString &) {}, Status::Converted},
        // the pages past the new end read as zeros, which the reader would call an unknown tag
        {"cut short", [](const QString &file) { QFile::resize(file, 200); }, Status::Failed},
        {"grown",
         [](const QString &file) {
             QFile f(file);
             f.open(QIODevice::Append);
             f.write(QByteArray(16, '\0'));
         },
         Status::Failed},
    };
    TzxfOrder source;
    FillOrder(source, 40);
    const QByteArray bytes = WriteLegacyOrder(source, QStringLiteral("25.12.2019"));
    // The file spans more than four 4096-byte pages, so cutting it to 200 bytes removes most of
    // what the reader has still to read.
    ASSERT_GT(bytes.size(), 4 * 4096);
    const QString file = path(QStringLiteral("old.zfo370"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh copy, because the previous case may have cut or grown the
        // file.
        writeBytes(QStringLiteral("old.zfo370"), bytes);
        // The lambda captures the loop's case and the path by reference; the policy lives only for
        // this iteration.
        ChangingPolicy policy([&] { c.change(file); });
        TzxfOrder order;
        order.Customer = QStringLiteral("before");
        const FileLoadResult result = order.ReadFile(file, policy);
        EXPECT_EQ(result.status, c.status) << result.message.toStdString();
        // A read that sees the change fails with the path in native separators, keeps Customer and
        // adds no positions.
        if (c.status == Status::Failed) {
            EXPECT_EQ(result.message.toStdString(),
                      QStringLiteral("Ошибка загрузки заказа!\r\n(%1: файл изменился во время чтения)")
                          .arg(QDir::toNativeSeparators(file))
                          .toStdString());
            EXPECT_EQ(order.Customer, QStringLiteral("before"));
            EXPECT_EQ(order.Count(), 0);
        } else {
            // Untouched, the older file converts and all 40 positions load.
            EXPECT_EQ(order.Count(), 40);
        }
    }
}

TEST_F(OrderFileTest, SelectionReadsBackEqualAndWritesTheSameBytes)
{
    TzxfOrderSelection original;
    FillSelection(original, 4);
    const QByteArray bytes = original.SaveToBytes();
    TzxfOrderSelection copy;
    const FileLoadResult result = copy.LoadFromBytes(bytes, convert);
    ASSERT_EQ(result.status, Status::Loaded) << result.message.toStdString();
    EXPECT_EQ(SelectionDifference(original, copy), QString());
    // Items link back through Owner to the selection that read them.
    EXPECT_EQ(copy.Items(0)->Owner, &copy);
    EXPECT_EQ(copy.SaveToBytes(), bytes);
}

TEST_F(OrderFileTest, SelectionVersions)
{
    struct Case
    {
        const char *version;
        Status status;
    };
    for (const Case &c : {Case{"06.10.2015", Status::Loaded}, Case{"01.01.2010", Status::Converted},
                          Case{"31.12.2014", Status::Converted}, Case{"07.10.2015", Status::NewerVersion},
                          Case{"6.10.2015", Status::NewerVersion}}) {
        TzxfOrderSelection source;
        FillSelection(source, 2);
        QByteArray bytes = source.SaveToBytes();
        // The version string follows the selection's 31-byte signature; the old string, a length
        // prefix and ten characters, is cut out and a freshly written one is inserted in its
        // place.
        bytes.replace(4 + 31, 4 + 10, QByteArray());
        SpecStream version;
        version.writeString(QString::fromLatin1(c.version));
        bytes.insert(4 + 31, version.data());
        TzxfOrderSelection read;
        FixedVersionPolicy policy(true);
        // A version equal to the current one loads, earlier ones convert, and a later one or one
        // spelled without leading zeros is refused as newer.
        const FileLoadResult result = read.LoadFromBytes(bytes, policy);
        EXPECT_EQ(result.status, c.status) << c.version << ' ' << result.message.toStdString();
        // A refused version leaves the selection empty; an accepted one has both items.
        EXPECT_EQ(read.Count(), result.ok() ? 2 : 0) << c.version;
    }
}

TEST_F(OrderFileTest, SelectionWithAnotherSignatureIsRefused)
{
    TzxfOrderSelection source;
    // An order's signature written into a selection file.
    source.FileSignature = TzxfOrder::DefaultSignature;
    writeBytes(QStringLiteral("x.zfs370"), source.SaveToBytes());
    TzxfOrderSelection read;
    bool converted = false;
    EXPECT_FALSE(read.LoadFromFile(path(QStringLiteral("x.zfs370")), converted));
    // The only message is the signature warning; no version question follows.
    EXPECT_EQ(sink.texts, QStringList{QStringLiteral("Данный файл не является файлом Brenmar Tarnwell!")});
}

TEST_F(OrderFileTest, JsonFormRebuildsTheSameFileEvenForOddValues)
{
    TzxfOrder order;
    FillOrder(order, 2);
    // NaN, negative infinity, a negative raw money value, quotes, a backslash and a tab in text,
    // and a missing composition must all survive the JSON form exactly.
    order.Positions(0)->ProfWidth = std::numeric_limits<float>::quiet_NaN();
    order.Positions(0)->Sash1->Sides[1]->Radius1 = -std::numeric_limits<float>::infinity();
    order.Positions(1)->Cost = Money::fromRaw(-123456789);
    order.Note = {QStringLiteral("\"кавычки\" и \\ и \t"), QString()};
    order.Positions(1)->Sash2->Composition.reset();
    const QByteArray bytes = order.SaveToBytes();

    TzxfOrder rebuilt;
    // Dump then Build into a fresh order must reproduce the file byte for byte.
    OrderJson::Build(OrderJson::Dump(order), rebuilt);
    EXPECT_EQ(rebuilt.SaveToBytes(), bytes);

    TzxfOrderSelection selection;
    FillSelection(selection, 2);
    TzxfOrderSelection rebuiltSelection;
    SelectionJson::Build(SelectionJson::Dump(selection), rebuiltSelection);
    EXPECT_EQ(rebuiltSelection.SaveToBytes(), selection.SaveToBytes());

    // Each must throw Error: an array instead of an object, a fractional Count, a Reserved1 above
    // 2147483647, an unknown key, a Cost given as a plain number, and unterminated JSON.
    for (const char *bad : {"[]", "{\"Positions\": [{\"Count\": 1.5}]}", "{\"Reserved1\": 3000000000}",
                            "{\"Unknown\": 1}", "{\"Positions\": [{\"Cost\": 12}]}", "{"}) {
        TzxfOrder target;
        EXPECT_THROW(OrderJson::Build(QByteArray(bad), target), Error) << bad;
    }
}

TEST_F(OrderFileTest, LastOrderNumberFile)
{
    struct Case
    {
        QString number;
        int length;
    };
    for (const Case &c : {Case{QStringLiteral("ЗАКАЗ-000012"), 12}, Case{QString(35, QLatin1Char('7')), 30},
                          Case{QString(), 0}}) {
        // The file is one length byte then 30 bytes of text padded with zeros, 31 in all; a
        // 35-character number is cut to 30, and an empty one gives a zero length and 30 zeros.
        LastOrderNumber::Write(dir.path(), c.number);
        const QByteArray data = readBytes(QStringLiteral("Zorvex.lon"));
        ASSERT_EQ(data.size(), 31);
        EXPECT_EQ(data.at(0), char(c.length));
        EXPECT_EQ(data.mid(1 + c.length), QByteArray(30 - c.length, '\0'));
        // Reading returns at most the first 30 characters of what was written.
        EXPECT_EQ(LastOrderNumber::Read(dir.path()), c.number.left(30));
    }
    // A length byte of 0x1f, that is 31, exceeds the 30 bytes of text, so Decode throws.
    EXPECT_ANY_THROW(LastOrderNumber::Decode(QByteArray("\x1f", 1) + QByteArray(30, 'a')));
}

} // namespace
