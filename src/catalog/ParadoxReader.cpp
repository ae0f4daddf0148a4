/*
 * Reads a Paradox table's records through pxlib only after the table's layout has passed its
 * checks. The constructor reads ParadoxLayout, lets pxlib parse the header from the same open
 * file, and then compares pxlib's field count, record size and field widths with that layout. next
 * walks the checked block chain, loads one block's records into a buffer at a time, and turns each
 * field into text through fieldText. Damage found along the way ends in fail, which throws an
 * Error naming the file, with the first error pxlib reported through onPxError as the reason when
 * there is one.
 */
#include "catalog/ParadoxReader.h"

#include "core/Cp1251.h"
#include "core/Error.h"

#include <QFileInfo>

// pxlib's header has no C++ guard of its own.
extern "C" {
#include <paradox.h>
}

#include <algorithm>
#include <cstring>

namespace zxf {

namespace {

// Paradox counts days from 1 January of the year 1; our dates count from 30 December 1899.
constexpr long ParadoxDayOf30Dec1899 = 693594;

// Stops at the first zero byte or after maxLength bytes, whichever comes first, so text that fills
// the field's whole width without a closing zero is still read only within the field's own bytes.
QString fromCp1251(const char *data, int maxLength)
{
    return FromCp1251(QByteArrayView(data, static_cast<qsizetype>(strnlen(data, static_cast<size_t>(maxLength)))));
}

// Only these nine types are read; checkFields refuses a table with any other field type rather
// than reading it in part.
bool supported(char type)
{
    switch (type) {
    case pxfAlpha: case pxfDate: case pxfShort: case pxfLong: case pxfCurrency: case pxfNumber:
    case pxfLogical: case pxfAutoInc: case pxfBCD:
        return true;
    default:
        return false;
    }
}

// The widths Paradox gives each type; pxlib decodes a field by its type and trusts the width.
bool validLength(const pxfield_t &f)
{
    switch (f.px_ftype) {
    case pxfAlpha: return f.px_flen >= 1 && f.px_flen <= 255;
    case pxfShort: return f.px_flen == 2;
    case pxfLong: case pxfAutoInc: case pxfDate: return f.px_flen == 4;
    case pxfCurrency: case pxfNumber: return f.px_flen == 8;
    case pxfLogical: return f.px_flen == 1;
    // A BCD field is checked by its decimals, the count that fieldText later compares with the
    // field's first byte.
    case pxfBCD: return f.px_fdc >= 0 && f.px_fdc <= 32;
    default: return false;
    }
}

} // namespace

ParadoxReader::ParadoxReader(const QString &path) : ParadoxReader(QFileInfo(path).fileName(), SourceFile::open(path))
{
}

ParadoxReader::ParadoxReader(const QString &name, SourceFile source) : m_name(name), m_source(std::move(source))
{
    QString problem;
    // The layout is read and checked before pxlib sees the file, so pxlib only opens a table whose
    // header numbers and block chain fit the file.
    m_layout = ParadoxLayout::read(m_source, problem);
    if (!problem.isEmpty())
        fail(problem);
    // The reader goes in as the callback's last argument, so pxlib's errors land in this object's
    // m_pxError.
    m_doc.reset(PX_new3(&ParadoxReader::onPxError, nullptr, nullptr, nullptr, this));
    if (!m_doc)
        fail(QStringLiteral("нет памяти"));
    // When pxlib reported no error, m_pxError is empty and fail gives the general "файл повреждён"
    // as the reason.
    if (PX_open_fp(m_doc.get(), m_source.file.get()) < 0 || !m_doc->px_head)
        fail(m_pxError);
    checkFields();
}

void ParadoxReader::PxDocDeleter::operator()(px_doc *doc) const
{
    PX_delete(doc); // closes it first; the file itself belongs to the reader
}

void ParadoxReader::checkFields()
{
    const pxhead_t *head = m_doc->px_head;
    // pxlib's view of the header must agree with the one ParadoxLayout checked; otherwise the
    // records read along the checked chain would not match what pxlib decodes.
    if (head->px_numfields != m_layout.fieldCount || head->px_recordsize != m_layout.recordSize)
        fail(QStringLiteral("повреждён заголовок"));
    int width = 0;
    for (int i = 0; i < head->px_numfields; ++i) {
        const pxfield_t &f = head->px_fields[i];
        m_columns << fromCp1251(f.px_fname, 256);
        if (!supported(f.px_ftype))
            fail(QStringLiteral("поле %1 неподдерживаемого типа").arg(m_columns.last()));
        if (!validLength(f))
            fail(QStringLiteral("поле %1: неверная длина %2").arg(m_columns.last()).arg(f.px_ftype == pxfBCD ? f.px_fdc : f.px_flen));
        // next steps through a record by these widths, so together they must fit in one record:
        // widths 20, 4 and 8 need a record of at least 32 bytes.
        width += f.px_flen;
    }
    if (width > head->px_recordsize)
        fail(QStringLiteral("повреждён заголовок"));
}

void ParadoxReader::onPxError(px_doc *, int level, const char *message, void *self)
{
    auto *reader = static_cast<ParadoxReader *>(self);
    // Warnings are dropped and only the first error is kept; the constructor passes it to fail as
    // the reason.
    if (level != PX_Warning && reader->m_pxError.isEmpty())
        reader->m_pxError = QString::fromLocal8Bit(message).trimmed();
}

void ParadoxReader::fail(const QString &problem) const
{
    throw Error(QStringLiteral("%1: не удалось прочитать файл Paradox (%2)")
                    .arg(m_name, problem.isEmpty() ? QStringLiteral("файл повреждён") : problem));
}

void ParadoxReader::readBlock(const ParadoxLayout::Block &block)
{
    // The buffer holds only the block's records, not the whole block: 10 records of 50 bytes make
    // 500 bytes, read from just after the block's 6-byte head.
    m_block.resize(qsizetype(block.records) * m_layout.recordSize);
    // With a 2048-byte header and 2048-byte blocks, block 3 begins at 2048 + 2 × 2048 = 6144, so
    // its records are read from 6150.
    if (!m_source.readAt(m_layout.blockOffset(block.number) + ParadoxLayout::BlockHeadSize, m_block.data(), m_block.size()))
        fail(QStringLiteral("не удалось прочитать блок %1").arg(block.number));
}

bool ParadoxReader::next(SourceRow &row)
{
    // A loop, so that blocks with no records are passed over; m_blockIndex starts at -1, so the
    // first call loads the first block of the chain.
    while (m_blockIndex < 0 || m_recordInBlock >= m_layout.blocks.at(m_blockIndex).records) {
        if (++m_blockIndex >= m_layout.blocks.size())
            return false;
        readBlock(m_layout.blocks.at(m_blockIndex));
        m_recordInBlock = 0;
    }
    char *data = m_block.data() + qsizetype(m_recordInBlock++) * m_layout.recordSize;
    // Rows are numbered from 1 across all blocks; m_next is also the record number a BCD error
    // names.
    row.row = ++m_next;
    row.values.clear();
    for (int i = 0; i < m_columns.size(); ++i) {
        row.values << fieldText(i, data);
        data += m_doc->px_head->px_fields[i].px_flen;
    }
    return true;
}

// A null QString when the field is blank: Paradox writes a blank field of any type as zero bytes.
QString ParadoxReader::fieldText(int field, char *data)
{
    const pxfield_t &f = m_doc->px_head->px_fields[field];
    if (std::all_of(data, data + f.px_flen, [](char c) { return c == 0; }))
        return {};
    switch (f.px_ftype) {
    case pxfAlpha: {
        const QString text = fromCp1251(data, f.px_flen);
        // An alpha field whose first byte is zero while later bytes are not also counts as blank.
        return text.isEmpty() ? QString() : text;
    }
    case pxfShort: {
        short value = 0;
        return PX_get_data_short(m_doc.get(), data, f.px_flen, &value) > 0 ? QString::number(value) : QString();
    }
    case pxfLong:
    case pxfAutoInc: {
        long value = 0;
        return PX_get_data_long(m_doc.get(), data, f.px_flen, &value) > 0 ? QString::number(value) : QString();
    }
    case pxfDate: {
        long value = 0;
        // Day 693594 becomes 0 and day 693595 becomes 1.
        return PX_get_data_long(m_doc.get(), data, f.px_flen, &value) > 0
            ? QString::number(value - ParadoxDayOf30Dec1899) : QString();
    }
    case pxfCurrency:
    case pxfNumber: {
        double value = 0;
        // Seventeen significant digits give back the same double when the text is parsed again.
        return PX_get_data_double(m_doc.get(), data, f.px_flen, &value) > 0 ? QString::number(value, 'g', 17) : QString();
    }
    case pxfLogical: {
        char value = 0;
        return PX_get_data_byte(m_doc.get(), data, f.px_flen, &value) > 0 ? QString::number(value ? 1 : 0) : QString();
    }
    case pxfBCD: {
        // The first byte repeats the field's decimals; pxlib takes a mismatch for a blank (and
        // leaks its buffer), which would turn a damaged amount into 0.
        if ((quint8(data[0]) & 0x3F) != f.px_fdc)
            fail(QStringLiteral("запись %1, поле %2: повреждено десятичное число").arg(m_next).arg(m_columns.at(field)));
        char *value = nullptr;
        if (PX_get_data_bcd(m_doc.get(), reinterpret_cast<unsigned char *>(data), f.px_fdc, &value) <= 0 || !value)
            return {};
        const QString text = QString::fromLatin1(value);
        // The text is copied out first, and pxlib's buffer is then handed back through the
        // document's own free function.
        m_doc->free(m_doc.get(), value);
        return text;
    }
    }
    return {};
}

} // namespace zxf
