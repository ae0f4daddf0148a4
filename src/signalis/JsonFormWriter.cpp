/*
 * Builds JSON text by appending to one string. beginObject and endObject keep a stack with one
 * flag per open object, which tells writeKey whether a comma is due. Every write method goes
 * through writeKey, and strings go through writeString, whose escaping depends on the form.
 * Members can only be written while an object is open.
 */
#include "signalis/JsonFormWriter.h"

namespace zxf {

namespace {

QString HexEscape(char16_t c)
{
    return QLatin1String("\\u")
         + QString::number(static_cast<uint>(c), 16).rightJustified(4, u'0').toUpper();
}

QString ShortEscape(char16_t c)
{
    switch (c) {
    case u'"': return QStringLiteral("\\\"");
    case u'\\': return QStringLiteral("\\\\");
    case u'/': return QStringLiteral("\\/");
    case u'\b': return QStringLiteral("\\b");
    case u'\t': return QStringLiteral("\\t");
    case u'\n': return QStringLiteral("\\n");
    case u'\f': return QStringLiteral("\\f");
    case u'\r': return QStringLiteral("\\r");
    default: return {};
    }
}

} // namespace

void JsonFormWriter::beginObject(const QString &fieldName)
{
    // The outermost object gets no key. A nested object is written as a member of the object that
    // encloses it.
    if (!m_objectHasMembers.isEmpty())
        writeKey(fieldName);
    m_text += u'{';
    m_objectHasMembers.append(false);
}

void JsonFormWriter::endObject()
{
    m_text += u'}';
    m_objectHasMembers.removeLast();
}

void JsonFormWriter::writeText(const QString &fieldName, const QString &value)
{
    if (m_form == Form::Reply && value.isEmpty())
        return;
    writeKey(fieldName);
    writeString(value);
}

void JsonFormWriter::writeInteger(const QString &fieldName, qint64 value)
{
    writeKey(fieldName);
    m_text += QString::number(value);
}

void JsonFormWriter::writeBoolean(const QString &fieldName, bool value)
{
    writeKey(fieldName);
    m_text += value ? QLatin1String("true") : QLatin1String("false");
}

void JsonFormWriter::writeName(const QString &fieldName, const QString &name)
{
    writeKey(fieldName);
    writeString(name);
}

void JsonFormWriter::writeKey(const QString &fieldName)
{
    if (m_objectHasMembers.last())
        m_text += u',';
    m_objectHasMembers.last() = true;
    // Only the first letter changes: "Id" becomes "id", and "createAt" stays as it is.
    QString key = fieldName;
    if (!key.isEmpty())
        key[0] = key[0].toLower();
    writeString(key);
    m_text += u':';
}

void JsonFormWriter::writeString(const QString &value)
{
    m_text += u'"';
    for (const QChar ch : value) {
        const char16_t c = ch.unicode();
        const QString shortEscape = ShortEscape(c);
        if (!shortEscape.isEmpty())
            m_text += shortEscape;
        else if (c < 0x20 || (c >= 0x80 && m_form == Form::Request))
            m_text += HexEscape(c);
        else
            m_text += ch;
    }
    m_text += u'"';
}

} // namespace zxf
