#include "catalog/ParadoxLayout.h"

#include "catalog/SourceFile.h"

#include <QBitArray>
#include <QByteArray>

#include <cstdint>

namespace zxf {

namespace {

// The common header of Paradox files; tables from version 4.0 on continue it with a 32-byte
// data header before the field descriptors.
constexpr int FixedHeaderSize = 0x58;
constexpr int DataHeaderSize = 0x20;
constexpr int RecordSizeAt = 0x00;
constexpr int HeaderSizeAt = 0x02;
constexpr int FileTypeAt = 0x04;
constexpr int BlockKibAt = 0x05;
constexpr int RecordCountAt = 0x06;
constexpr int FileBlocksAt = 0x0C;
constexpr int FirstBlockAt = 0x0E;
constexpr int FieldCountAt = 0x21;
constexpr int EncryptionAt = 0x25;
constexpr int VersionAt = 0x39;
constexpr int DataEncryptionAt = 0x5C;
constexpr std::uint32_t EncryptionInDataHeader = 0xFF00FF00;
// Block heads: the next block's number, the previous one's, and the bytes used after the first record.
constexpr int NextBlockAt = 0;
constexpr int DataSizeAt = 4;

// pxlib holds header sizes and block numbers in signed 16-bit variables.
constexpr int MaxShort = 0x7FFF;

std::uint16_t word(const QByteArray &bytes, int at)
{
    return std::uint16_t(std::uint8_t(bytes[at]) | std::uint8_t(bytes[at + 1]) << 8);
}

std::uint32_t dword(const QByteArray &bytes, int at)
{
    return std::uint32_t(word(bytes, at)) | std::uint32_t(word(bytes, at + 2)) << 16;
}

bool readAt(SourceFile &file, qint64 offset, QByteArray &bytes, int length)
{
    bytes.resize(length);
    return file.readAt(offset, bytes.data(), length);
}

bool isTable(int fileType)
{
    return fileType == 0 || fileType == 2; // keyed and unkeyed .DB; the rest are index files
}

bool hasDataHeader(int version)
{
    return version >= 5 && version <= 12;
}

// The header up to the field names, as pxlib reads it: descriptors, the table name pointer,
// the field name pointers and the table name.
int fixedPartSize(int version, int fieldCount)
{
    const int tableNameLength = version == 12 ? 261 : 79;
    return FixedHeaderSize + (hasDataHeader(version) ? DataHeaderSize : 0) + fieldCount * (2 + 4) + 4 + tableNameLength;
}

bool namesEndInHeader(const QByteArray &header, int from, int fieldCount)
{
    for (int i = from; i < header.size() && fieldCount > 0; ++i)
        if (header[i] == '\0')
            --fieldCount;
    return fieldCount == 0;
}

// Numbers of the header the layout keeps no copy of.
struct HeaderFacts
{
    int version = 0;
    int fileBlocks = 0;
    int firstBlock = 0;
};

// `header` holds the fixed and the data header: every table is longer than both.
QString checkHeader(const QByteArray &header, qint64 fileSize, ParadoxLayout &layout, HeaderFacts &facts)
{
    const int fileType = std::uint8_t(header[FileTypeAt]);
    if (!isTable(fileType))
        return QStringLiteral("файл не таблица Paradox (тип %1)").arg(fileType);
    facts.version = std::uint8_t(header[VersionAt]);
    if (facts.version < 3 || facts.version > 15)
        return QStringLiteral("неизвестная версия файла (%1)").arg(facts.version);
    const int blockKib = std::uint8_t(header[BlockKibAt]);
    if (blockKib < 1 || blockKib > 32)
        return QStringLiteral("неверный размер блока (%1 КиБ)").arg(blockKib);
    layout.blockSize = blockKib * 1024;
    layout.recordSize = word(header, RecordSizeAt);
    if (layout.recordSize < 1 || layout.recordSize > layout.blockSize - ParadoxLayout::BlockHeadSize)
        return QStringLiteral("неверный размер записи (%1)").arg(layout.recordSize);
    layout.fieldCount = std::int16_t(word(header, FieldCountAt));
    if (layout.fieldCount < 1 || layout.fieldCount > 255)
        return QStringLiteral("неверное число полей (%1)").arg(layout.fieldCount);
    layout.headerSize = word(header, HeaderSizeAt);
    if (layout.headerSize < fixedPartSize(facts.version, layout.fieldCount) || layout.headerSize > MaxShort
        || layout.headerSize > fileSize)
        return QStringLiteral("неверный размер заголовка (%1)").arg(layout.headerSize);
    std::uint32_t encryption = dword(header, EncryptionAt);
    if (encryption == EncryptionInDataHeader) {
        if (!hasDataHeader(facts.version))
            return QStringLiteral("повреждён заголовок");
        encryption = dword(header, DataEncryptionAt);
    }
    if (encryption != 0)
        return QStringLiteral("таблица защищена паролем");

    facts.fileBlocks = word(header, FileBlocksAt);
    if (facts.fileBlocks > MaxShort || layout.blockOffset(facts.fileBlocks + 1) > fileSize)
        return QStringLiteral("в файле нет места для %1 блоков по %2 КиБ").arg(facts.fileBlocks).arg(blockKib);
    facts.firstBlock = word(header, FirstBlockAt);
    if (facts.firstBlock > facts.fileBlocks)
        return QStringLiteral("неверный номер первого блока (%1)").arg(facts.firstBlock);
    layout.records = std::int32_t(dword(header, RecordCountAt));
    return {};
}

// Follows the chain of data blocks from the first one, checking each link and each block's
// record count; every block may be visited once.
QString readChain(SourceFile &file, const HeaderFacts &facts, ParadoxLayout &layout)
{
    const int perBlock = (layout.blockSize - ParadoxLayout::BlockHeadSize) / layout.recordSize;
    QBitArray seen(facts.fileBlocks + 1);
    QByteArray head;
    qint64 records = 0;
    for (int number = facts.firstBlock; number != 0;) {
        if (seen.testBit(number))
            return QStringLiteral("блок %1 встречается в цепочке блоков дважды").arg(number);
        seen.setBit(number);
        if (!readAt(file, layout.blockOffset(number), head, ParadoxLayout::BlockHeadSize))
            return QStringLiteral("не удалось прочитать блок %1").arg(number);
        const int dataSize = std::int16_t(word(head, DataSizeAt));
        const int blockRecords = dataSize / layout.recordSize + 1;
        if (dataSize % layout.recordSize != 0 || blockRecords < 0 || blockRecords > perBlock)
            return QStringLiteral("блок %1: неверный размер данных (%2)").arg(number).arg(dataSize);
        layout.blocks << ParadoxLayout::Block{number, blockRecords};
        records += blockRecords;
        const int next = word(head, NextBlockAt);
        if (next > facts.fileBlocks)
            return QStringLiteral("блок %1 ссылается на блок %2 за пределами файла").arg(number).arg(next);
        number = next;
    }
    if (records != layout.records)
        return QStringLiteral("записей в блоках %1, а в заголовке %2").arg(records).arg(layout.records);
    return {};
}

QString readLayout(SourceFile &file, ParadoxLayout &layout)
{
    const QString tooShort = QStringLiteral("файл короче заголовка");
    QByteArray header;
    if (file.size < FixedHeaderSize + DataHeaderSize || !readAt(file, 0, header, FixedHeaderSize + DataHeaderSize))
        return tooShort;
    HeaderFacts facts;
    if (QString problem = checkHeader(header, file.size, layout, facts); !problem.isEmpty())
        return problem;
    if (!readAt(file, 0, header, layout.headerSize))
        return tooShort;
    if (!namesEndInHeader(header, fixedPartSize(facts.version, layout.fieldCount), layout.fieldCount))
        return QStringLiteral("имена полей не помещаются в заголовок");
    return readChain(file, facts, layout);
}

} // namespace

ParadoxLayout ParadoxLayout::read(SourceFile &file, QString &problem)
{
    ParadoxLayout layout;
    problem = readLayout(file, layout);
    return problem.isEmpty() ? layout : ParadoxLayout();
}

} // namespace zxf
