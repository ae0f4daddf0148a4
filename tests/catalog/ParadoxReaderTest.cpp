/*
 * Tests ParadoxReader on Paradox tables that ParadoxWriter creates with pxlib, then on copies
 * damaged byte by byte with patch. A clean table must yield every record in order, with row
 * numbers counted from 1. A damaged one must be refused with an Error whose message names the file
 * and the problem, before pxlib walks the damaged structure. readError drains a reader and returns
 * its message, or an empty string when reading succeeds. The last test runs a full CatalogImport
 * on a table whose blocks loop and checks that the destination directory stays empty.
 */
#include "ParadoxWriter.h"

#include "catalog/CatalogImport.h"
#include "catalog/NamedDatabase.h"
#include "catalog/ParadoxReader.h"
#include "core/Error.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

extern "C" {
#include <paradox.h>
}

using namespace zxf;

namespace {

// Low byte first: 3000 (0x0BB8) becomes the bytes 0xB8 then 0x0B.
QByteArray le16(int value)
{
    QByteArray bytes(2, '\0');
    bytes[0] = char(value & 0xFF);
    bytes[1] = char(value >> 8 & 0xFF);
    return bytes;
}
// The low 16-bit half comes first: 401 becomes 0x91 0x01 0x00 0x00.
QByteArray le32(qint64 value) { return le16(int(value & 0xFFFF)) + le16(int(value >> 16 & 0xFFFF)); }

// Writes FrnItem.DB with `rows` rows of 100 bytes: pxlib puts 30 of them in a 3 KiB block.
QString writeItems(const QTemporaryDir &dir, int rows)
{
    using F = ParadoxWriter::Field;
    QList<QVariantList> values;
    for (int i = 0; i < rows; ++i)
        values << QVariantList{QStringLiteral("E%1").arg(i), QStringLiteral("Элемент %1").arg(i)};
    const QString path = dir.filePath(QStringLiteral("FrnItem.DB"));
    ParadoxWriter::write(path, {F{"ID", pxfAlpha, 30}, F{"Name", pxfAlpha, 70}}, values);
    return path;
}

// Overwrites bytes at `at` in the header (block 0) or in the head of a data block.
void patch(const QString &path, int block, int at, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    const QByteArray head = file.read(6);
    // Header bytes 2 and 3 hold the header size, low byte first, and byte 5 holds the block size
    // in KiB. Reading them from the file lets patch follow whatever sizes pxlib chose.
    const qint64 headerSize = quint8(head[2]) | quint8(head[3]) << 8;
    const qint64 blockSize = quint8(head[5]) * 1024;
    // Data block n, counted from 1, starts after the header at (n - 1) block sizes. With a 2 KiB
    // header and 3 KiB blocks, block 14 starts at 2048 + 13 * 3072 = 41984.
    ASSERT_TRUE(file.seek(block == 0 ? at : headerSize + (block - 1) * blockSize + at));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

QString readError(const QString &path)
{
    try {
        ParadoxReader reader(path);
        SourceRow row;
        // Every row is drained, so damage anywhere in the file gets a chance to surface.
        while (reader.next(row)) {
        }
    } catch (const Error &e) {
        return e.message();
    }
    return {};
}

TEST(ParadoxReaderTest, ReadsEveryRecordOfEveryBlockInOrder)
{
    QTemporaryDir dir;
    ParadoxReader reader(writeItems(dir, 400));
    EXPECT_EQ(reader.columns(), QStringList({"ID", "Name"}));
    SourceRow row;
    int count = 0;
    while (reader.next(row)) {
        // row.row keeps counting across block boundaries, from 1 up to 400.
        ASSERT_EQ(row.row, count + 1);
        ASSERT_EQ(row.values, QStringList({QStringLiteral("E%1").arg(count), QStringLiteral("Элемент %1").arg(count)}));
        ++count;
    }
    EXPECT_EQ(count, 400);
}

TEST(ParadoxReaderTest, ADamagedDecimalIsRefusedRatherThanReadAsBlank)
{
    QTemporaryDir dir;
    using F = ParadoxWriter::Field;
    const QString path = dir.filePath(QStringLiteral("FrnArt.DB"));
    // Each record is 10 alpha bytes followed by 17 BCD bytes.
    ParadoxWriter::write(path, {F{"ID", pxfAlpha, 10}, F{"WeightMin", pxfBCD, 2}}, {{"E1", "12.34"}, {"E2", "5.00"}});
    // Offset 6 skips the block head, 10 + 17 skips the first record, and 10 skips the second
    // record's ID, landing on the first byte of its BCD value.
    patch(path, 1, 6 + (10 + 17) + 10, QByteArray(1, char(0x80 | 3))); // the second record says 3 decimals
    EXPECT_EQ(readError(path).toStdString(),
              "FrnArt.DB: не удалось прочитать файл Paradox (запись 2, поле WeightMin: повреждено десятичное число)");
}

struct Damage
{
    const char *name;
    int block; // 0: the file header
    int at;
    QByteArray bytes;
    const char *problem;
};

class ParadoxDamageTest : public ::testing::TestWithParam<Damage>
{
};

// The table has 400 records in 14 blocks of 3 KiB (30 records each) after a 2 KiB header.
TEST_P(ParadoxDamageTest, IsRefusedBeforePxlibReadsIt)
{
    QTemporaryDir dir;
    const QString path = writeItems(dir, 400);
    const Damage &damage = GetParam();
    patch(path, damage.block, damage.at, damage.bytes);
    EXPECT_EQ(readError(path).toStdString(),
              "FrnItem.DB: не удалось прочитать файл Paradox (" + std::string(damage.problem) + ")");
}

// Each case overwrites one value and gives the message part it must produce. Block 14 is the last
// block, so pointing its next link at block 1 makes a loop and pointing it at block 15 leaves the
// file. 28 * 100 + 50 is not a whole number of 100-byte records. 401 is one more record than the
// 400 written.
const Damage Damages[] = {
    {"ChainLoopsBack", 14, 0, le16(1), "блок 1 встречается в цепочке блоков дважды"},
    {"NextBlockPastTheFile", 14, 0, le16(15), "блок 14 ссылается на блок 15 за пределами файла"},
    {"BlockOverfull", 1, 4, le16(30 * 100), "блок 1: неверный размер данных (3000)"},
    {"BlockDataNotWholeRecords", 1, 4, le16(28 * 100 + 50), "блок 1: неверный размер данных (2850)"},
    {"MoreBlocksThanTheFileHolds", 0, 0x0C, le16(15), "в файле нет места для 15 блоков по 3 КиБ"},
    {"FirstBlockPastTheLast", 0, 0x0E, le16(15), "неверный номер первого блока (15)"},
    {"MoreRecordsThanTheBlocksHold", 0, 0x06, le32(401), "записей в блоках 400, а в заголовке 401"},
    {"RecordLargerThanABlock", 0, 0x00, le16(3067), "неверный размер записи (3067)"},
    {"HeaderShorterThanItsFieldList", 0, 0x02, le16(0x100), "неверный размер заголовка (256)"},
    {"HeaderPastPxlibsRange", 0, 0x02, le16(0x8000), "неверный размер заголовка (32768)"},
    {"FieldNamesPastTheHeader", 0, 0x02, le16(0x78 + 2 * 6 + 4 + 261), "имена полей не помещаются в заголовок"},
    {"NoFields", 0, 0x21, le16(0), "неверное число полей (0)"},
    {"BlockSizeOutOfRange", 0, 0x05, QByteArray(1, char(33)), "неверный размер блока (33 КиБ)"},
    {"PrimaryIndexFile", 0, 0x04, QByteArray(1, char(1)), "файл не таблица Paradox (тип 1)"},
    {"ProtectedByPassword", 0, 0x5C, le32(0x1234), "таблица защищена паролем"},
    {"NumberWithAlphaWidth", 0, 0x78, QByteArray(1, char(pxfShort)), "поле ID: неверная длина 30"},
};

// The case name becomes the test name, so each damage shows by name in the output.
INSTANTIATE_TEST_SUITE_P(Paradox, ParadoxDamageTest, ::testing::ValuesIn(Damages),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(ParadoxImportTest, ABlockChainThatLoopsStopsTheImportWithAMessage)
{
    QTemporaryDir src;
    QTemporaryDir dest;
    const QString path = writeItems(src, 1);
    // A single record fills only one block, so linking that block to itself is the shortest loop
    // possible.
    patch(path, 1, 0, le16(1)); // the only block names itself as the next one
    try {
        CatalogImport::run(src.path(), dest.path(), false);
        ADD_FAILURE() << "a table whose blocks loop was imported";
    } catch (const Error &e) {
        EXPECT_EQ(e.message(), QStringLiteral("FrnItem.DB: не удалось прочитать файл Paradox (блок 1 встречается в цепочке блоков дважды)"));
    }
    // QDir::Hidden also lists hidden files, so not even a hidden partial file may be left behind.
    EXPECT_EQ(QDir(dest.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

} // namespace
