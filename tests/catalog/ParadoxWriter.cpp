/*
 * Builds a Paradox table for tests through pxlib. write turns each Field into a pxfield_t, creates
 * a non-indexed table, and packs every row into a record buffer laid out field after field.
 * fieldLength fixes each field's width, so the alpha width and BCD decimal count in Field::size
 * change the layout. Null values leave their bytes zeroed. pxlib's error callback is ignored;
 * write checks return codes instead and throws std::runtime_error after releasing the document.
 */
#include "ParadoxWriter.h"

#include <QFile>
#include <QStringEncoder>

extern "C" {
#include <paradox.h>
}

#include <cstring>
#include <stdexcept>

namespace {

// Given to PX_new3 as the error handler, so failures come to light only through return values.
void ignoreError(pxdoc_t *, int, const char *, void *) {}

// Gives each field type's width in a record; a BCD field always takes 17 bytes, whatever its
// decimal count.
int fieldLength(const ParadoxWriter::Field &f)
{
    switch (f.type) {
    case pxfAlpha: return f.size;
    case pxfShort: return 2;
    case pxfLong: case pxfAutoInc: case pxfDate: return 4;
    case pxfCurrency: case pxfNumber: return 8;
    case pxfBCD: return 17;
    case pxfLogical: return 1;
    }
    // Reached only for a type the switch does not list.
    throw std::runtime_error("field type not supported by the test writer");
}

} // namespace

void ParadoxWriter::write(const QString &path, const std::vector<Field> &fields, const QList<QVariantList> &rows)
{
    // Any earlier file at path is removed, so the table is always created from scratch.
    QFile::remove(path);
    pxdoc_t *doc = PX_new3(ignoreError, nullptr, nullptr, nullptr, nullptr);
    auto *pxf = static_cast<pxfield_t *>(doc->malloc(doc, sizeof(pxfield_t) * fields.size(), "test"));
    int recordSize = 0;
    for (size_t i = 0; i < fields.size(); ++i) {
        const QByteArray name = fields[i].name.toLatin1();
        pxf[i].px_fname = static_cast<char *>(doc->malloc(doc, name.size() + 1, "test"));
        std::memcpy(pxf[i].px_fname, name.constData(), name.size() + 1);
        pxf[i].px_ftype = fields[i].type;
        pxf[i].px_flen = fieldLength(fields[i]);
        // px_fdc carries the decimal count only for BCD fields.
        pxf[i].px_fdc = fields[i].type == pxfBCD ? fields[i].size : 0;
        recordSize += pxf[i].px_flen;
    }
    if (PX_create_file(doc, pxf, static_cast<int>(fields.size()), QFile::encodeName(path).constData(),
                       pxfFileTypNonIndexDB) < 0) {
        PX_delete(doc);
        throw std::runtime_error("PX_create_file failed");
    }
    // Alpha texts are encoded to code page 1251 before pxlib stores them.
    QStringEncoder cp1251("windows-1251");
    for (const auto &row : rows) {
        QByteArray record(recordSize, '\0');
        char *data = record.data();
        for (size_t i = 0; i < fields.size(); ++i) {
            const QVariant &v = row.value(static_cast<int>(i));
            const int len = pxf[i].px_flen;
            // A null value is skipped, leaving the zero bytes the record started with.
            if (!v.isNull()) {
                switch (fields[i].type) {
                case pxfAlpha: {
                    QByteArray text = cp1251(v.toString());
                    PX_put_data_alpha(doc, data, len, text.data());
                    break;
                }
                case pxfShort: PX_put_data_short(doc, data, len, static_cast<short>(v.toInt())); break;
                case pxfLong: case pxfAutoInc: case pxfDate: PX_put_data_long(doc, data, len, v.toInt()); break;
                case pxfCurrency: case pxfNumber: PX_put_data_double(doc, data, len, v.toDouble()); break;
                case pxfLogical: PX_put_data_byte(doc, data, len, v.toBool() ? 1 : 0); break;
                case pxfBCD: {
                    QByteArray text = v.toString().toLatin1();
                    // The BCD value goes in as decimal text, together with the field's decimal
                    // count.
                    PX_put_data_bcd(doc, data, pxf[i].px_fdc, text.data());
                    break;
                }
                }
            }
            // The cursor moves by the field width whether or not a value was written, keeping the
            // later fields at their offsets.
            data += len;
        }
        // A refused record closes and deletes the document before throwing, so the file handle is
        // not left open.
        if (PX_put_record(doc, record.data()) < 0) {
            PX_close(doc);
            PX_delete(doc);
            throw std::runtime_error("PX_put_record failed");
        }
    }
    PX_close(doc);
    PX_delete(doc);
}
