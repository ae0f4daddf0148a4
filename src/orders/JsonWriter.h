#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace zxf {

// Writes indented JSON text with the keys in the order they are written (Qt's JSON objects
// sort their keys, and the dumps follow the file order). Reals are written in their
// shortest form that reads back to the same value; NaN and the infinities, which JSON has
// no numbers for, as the strings "NaN", "Infinity" and "-Infinity", and a negative zero,
// which JSON readers take for the integer 0, as the string "-0".
class JsonWriter
{
public:
    void beginObject();
    void endObject();
    // An inline array keeps its elements on one line.
    void beginArray(bool inlineElements = false);
    void endArray();
    void key(const QString &name);

    void value(const QString &text);
    void value(bool flag);
    void value(std::int64_t number);
    void value(std::int32_t number) { value(std::int64_t(number)); }
    void value(std::uint8_t number) { value(std::int64_t(number)); }
    void real(double number);
    void single(float number);
    void null();
    void lines(const QStringList &lines);

    // The text written so far, with a final line break once the outermost value is closed.
    const QByteArray &text() const { return m_text; }

private:
    struct Level
    {
        bool isObject;
        bool inlineElements;
        int count;
    };

    void beforeValue();
    void open(char bracket, bool isObject, bool inlineElements);
    void close(char bracket);
    void newline(std::size_t depth);
    void raw(const QByteArray &text);

    QByteArray m_text;
    std::vector<Level> m_levels;
    bool m_afterKey = false;
};

} // namespace zxf
