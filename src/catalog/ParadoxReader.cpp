#include "catalog/ParadoxReader.h"

#include "core/Error.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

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

QString fromCp1251(const char *data, int maxLength)
{
    const auto length = static_cast<qsizetype>(strnlen(data, static_cast<size_t>(maxLength)));
    QStringDecoder decoder("windows-1251");
    return decoder(QByteArrayView(data, length));
}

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

} // namespace

ParadoxReader::ParadoxReader(const QString &path) : m_name(QFileInfo(path).fileName())
{
    if (!QFileInfo(path).isFile())
        fail(QStringLiteral("нет файла"));
    m_doc = PX_new3(&ParadoxReader::onPxError, nullptr, nullptr, nullptr, this);
    if (!m_doc)
        fail(QStringLiteral("нет памяти"));
    if (PX_open_file(m_doc, QFile::encodeName(path).constData()) < 0 || !m_doc->px_head)
        fail(m_pxError);
    const pxhead_t *head = m_doc->px_head;
    if (head->px_recordsize <= 0 || head->px_numfields <= 0 || head->px_numrecords < 0)
        fail(QStringLiteral("повреждён заголовок"));
    int width = 0;
    for (int i = 0; i < head->px_numfields; ++i) {
        const pxfield_t &f = head->px_fields[i];
        m_columns << fromCp1251(f.px_fname, 256);
        if (!supported(f.px_ftype))
            fail(QStringLiteral("поле %1 неподдерживаемого типа").arg(m_columns.last()));
        width += f.px_flen;
    }
    if (width > head->px_recordsize)
        fail(QStringLiteral("повреждён заголовок"));
    m_record.resize(head->px_recordsize);
    m_count = head->px_numrecords;
}

ParadoxReader::~ParadoxReader()
{
    if (m_doc) {
        PX_close(m_doc);
        PX_delete(m_doc);
    }
}

void ParadoxReader::onPxError(px_doc *, int level, const char *message, void *self)
{
    auto *reader = static_cast<ParadoxReader *>(self);
    if (level != PX_Warning && reader->m_pxError.isEmpty())
        reader->m_pxError = QString::fromLocal8Bit(message).trimmed();
}

void ParadoxReader::fail(const QString &problem) const
{
    throw Error(QStringLiteral("%1: не удалось прочитать файл Paradox (%2)")
                    .arg(m_name, problem.isEmpty() ? QStringLiteral("файл повреждён") : problem));
}

bool ParadoxReader::next(SourceRow &row)
{
    if (m_next >= m_count)
        return false;
    m_record.fill('\0');
    if (!PX_get_record(m_doc, m_next, m_record.data()) || !m_pxError.isEmpty())
        fail(QStringLiteral("запись %1: %2").arg(m_next + 1).arg(m_pxError));
    ++m_next;
    row.row = m_next;
    row.values.clear();
    char *data = m_record.data();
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
        return text.isEmpty() ? QString() : text;
    }
    case pxfShort: {
        short value = 0;
        return PX_get_data_short(m_doc, data, f.px_flen, &value) > 0 ? QString::number(value) : QString();
    }
    case pxfLong:
    case pxfAutoInc: {
        long value = 0;
        return PX_get_data_long(m_doc, data, f.px_flen, &value) > 0 ? QString::number(value) : QString();
    }
    case pxfDate: {
        long value = 0;
        return PX_get_data_long(m_doc, data, f.px_flen, &value) > 0
            ? QString::number(value - ParadoxDayOf30Dec1899) : QString();
    }
    case pxfCurrency:
    case pxfNumber: {
        double value = 0;
        return PX_get_data_double(m_doc, data, f.px_flen, &value) > 0 ? QString::number(value, 'g', 17) : QString();
    }
    case pxfLogical: {
        char value = 0;
        return PX_get_data_byte(m_doc, data, f.px_flen, &value) > 0 ? QString::number(value ? 1 : 0) : QString();
    }
    case pxfBCD: {
        char *value = nullptr;
        if (PX_get_data_bcd(m_doc, reinterpret_cast<unsigned char *>(data), f.px_fdc, &value) <= 0 || !value)
            return {};
        const QString text = QString::fromLatin1(value);
        m_doc->free(m_doc, value);
        return text;
    }
    }
    return {};
}

} // namespace zxf
