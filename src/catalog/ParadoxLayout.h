#pragma once

#include <QList>
#include <QString>

namespace zxf {

struct SourceFile;

// Where the records of a Paradox table lie: the numbers of its header and the chain of its data
// blocks, read from the file and checked against the file's size. pxlib trusts these numbers:
// a block chain that loops back keeps it reading forever, and counts larger than the file make
// it read past the data. A table goes to pxlib only after this check has passed, and its records
// are then read along the checked chain, so the work per table is bounded by its size.
//
// Tables protected by a password are refused: their blocks cannot be checked unread.
struct ParadoxLayout
{
    struct Block
    {
        int number = 0;  // 1 for the first block after the header
        int records = 0;
    };

    int headerSize = 0;
    int blockSize = 0;   // bytes, 1 to 32 KiB
    int recordSize = 0;
    int fieldCount = 0;
    QList<Block> blocks; // in chain order, which is the table's record order
    qint64 records = 0;

    static constexpr int BlockHeadSize = 6;

    // Where block `number` begins in the file.
    qint64 blockOffset(int number) const { return headerSize + qint64(number - 1) * blockSize; }

    // Reads and checks the layout of the table in `file`. On failure `problem` gets what is
    // wrong, in Russian, without the file name.
    static ParadoxLayout read(SourceFile &file, QString &problem);
};

} // namespace zxf
