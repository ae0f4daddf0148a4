/*
 * Builds JSON text directly in one buffer, keeping a stack of open containers with their element
 * counts and inline flags. Every value, key and opening bracket first passes through beforeValue.
 * It adds the comma and the line break with indent, except when the value follows its key. key
 * sets the flag that makes this skip happen once.
 */
#include "JsonWriter.h"

#include <charconv>
#include <cmath>

namespace zxf {

namespace {

QByteArray escaped(const QString &text)
{
    QByteArray out;
    out.reserve(text.size() + 2);
    out.append('"');
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        switch (u) {
        case u'"': out.append("\\\""); break;
        case u'\\': out.append("\\\\"); break;
        case u'\n': out.append("\\n"); break;
        case u'\r': out.append("\\r"); break;
        case u'\t': out.append("\\t"); break;
        default:
            if (u < 0x20)
                out.append(QStringLiteral("\\u%1").arg(int(u), 4, 16, QLatin1Char('0')).toLatin1());
            else
                out.append(QString(c).toUtf8());
        }
    }
    out.append('"');
    return out;
}

template <class T>
QByteArray shortest(T number)
{
    if (std::isnan(number))
        return QByteArrayLiteral("\"NaN\"");
    if (std::isinf(number))
        return number > 0 ? QByteArrayLiteral("\"Infinity\"") : QByteArrayLiteral("\"-Infinity\"");
    if (number == 0 && std::signbit(number))
        return QByteArrayLiteral("\"-0\"");
    char buffer[64];
    // to_chars without a precision gives the shortest round-trip form for the type: 0.1f prints as
    // 0.1, not as its double expansion.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
    return QByteArray(buffer, int(result.ptr - buffer));
}

} // namespace

void JsonWriter::beginObject() { open('{', true, false); }
void JsonWriter::endObject() { close('}'); }
void JsonWriter::beginArray(bool inlineElements) { open('[', false, inlineElements); }
void JsonWriter::endArray() { close(']'); }

void JsonWriter::key(const QString &name)
{
    beforeValue();
    m_text.append(escaped(name));
    m_text.append(": ");
    m_afterKey = true;
}

void JsonWriter::value(const QString &text) { raw(escaped(text)); }
void JsonWriter::value(bool flag) { raw(flag ? QByteArrayLiteral("true") : QByteArrayLiteral("false")); }
void JsonWriter::value(std::int64_t number) { raw(QByteArray::number(qlonglong(number))); }
void JsonWriter::real(double number) { raw(shortest(number)); }
void JsonWriter::single(float number) { raw(shortest(number)); }
void JsonWriter::null() { raw(QByteArrayLiteral("null")); }

void JsonWriter::lines(const QStringList &lines)
{
    beginArray();
    for (const QString &line : lines)
        value(line);
    endArray();
}

void JsonWriter::beforeValue()
{
    if (m_afterKey) {
        m_afterKey = false;
        return;
    }
    if (m_levels.empty())
        return;
    Level &level = m_levels.back();
    // A comma goes before every element but the first.
    if (level.count++ > 0)
        m_text.append(level.inlineElements ? ", " : ",");
    // The indent is two spaces per open level, so a key of the top object is indented by 2.
    if (!level.inlineElements)
        newline(m_levels.size());
}

void JsonWriter::open(char bracket, bool isObject, bool inlineElements)
{
    beforeValue();
    m_text.append(bracket);
    // An inline parent makes its children inline too, so nested containers stay on the parent's
    // line.
    const bool parentInline = !m_levels.empty() && m_levels.back().inlineElements;
    m_levels.push_back({isObject, inlineElements || parentInline, 0});
}

void JsonWriter::close(char bracket)
{
    const Level level = m_levels.back();
    m_levels.pop_back();
    // An empty container closes right after its bracket, as {} or []. Others put the closing
    // bracket on a new line at the parent's depth.
    if (level.count > 0 && !level.inlineElements)
        newline(m_levels.size());
    m_text.append(bracket);
    if (m_levels.empty())
        m_text.append('\n');
}

void JsonWriter::newline(std::size_t depth)
{
    m_text.append('\n');
    m_text.append(QByteArray(qsizetype(depth) * 2, ' '));
}

void JsonWriter::raw(const QByteArray &text)
{
    beforeValue();
    m_text.append(text);
}

} // namespace zxf
