/*
 * Reads one JSON object field by field. Every accessor goes through take, which marks the key
 * used. A missing key gives the fallback, and a value of the wrong kind or range raises through
 * fail. After all reads, finish raises for any key that was never taken, so unknown fields are
 * refused. The static number and whole checks serve single fields and array elements alike, and
 * every error names the field's path.
 */
#include "JsonFields.h"

#include "core/Error.h"

#include <cmath>
#include <limits>

namespace zxf {

JsonFields::JsonFields(const QJsonValue &value, QString path) : m_path(std::move(path))
{
    // A value that is not an object raises at construction, so every accessor can rely on holding
    // an object.
    if (!value.isObject())
        fail(m_path, QStringLiteral("an object was expected"));
    m_object = value.toObject();
}

QString JsonFields::pathOf(const QString &key) const
{
    // The top object has an empty path; "Rate" under "Currencies[1]" becomes "Currencies[1].Rate".
    return m_path.isEmpty() ? key : m_path + QLatin1Char('.') + key;
}

QJsonValue JsonFields::take(const QString &key)
{
    // The key is marked used even when it is missing or of the wrong kind; finish only checks keys
    // the object actually holds.
    m_used.insert(key);
    return m_object.value(key);
}

QString JsonFields::text(const QString &key, const QString &fallback)
{
    const QJsonValue v = take(key);
    if (v.isUndefined())
        return fallback;
    if (!v.isString())
        fail(pathOf(key), QStringLiteral("a string was expected"));
    const QString text = v.toString();
    // A file's text ends at its first zero character.
    if (text.contains(QChar(0)))
        fail(pathOf(key), QStringLiteral("a text cannot hold the character U+0000"));
    return text;
}

bool JsonFields::flag(const QString &key, bool fallback)
{
    const QJsonValue v = take(key);
    if (v.isUndefined())
        return fallback;
    if (!v.isBool())
        fail(pathOf(key), QStringLiteral("true or false was expected"));
    return v.toBool();
}

std::int32_t JsonFields::int32(const QString &key, std::int32_t fallback)
{
    const QJsonValue v = take(key);
    if (v.isUndefined())
        return fallback;
    return std::int32_t(whole(v, pathOf(key), std::numeric_limits<std::int32_t>::min(),
                              std::numeric_limits<std::int32_t>::max()));
}

std::uint8_t JsonFields::byte(const QString &key, std::uint8_t fallback)
{
    const QJsonValue v = take(key);
    if (v.isUndefined())
        return fallback;
    // The range is 0 to 255, so 256 and -1 fail.
    return std::uint8_t(whole(v, pathOf(key), 0, 255));
}

double JsonFields::real(const QString &key, double fallback)
{
    const QJsonValue v = take(key);
    // Also accepts the special strings that number knows, so a dumped NaN reads back as NaN.
    return v.isUndefined() ? fallback : number(v, pathOf(key));
}

float JsonFields::single(const QString &key, float fallback)
{
    const QJsonValue v = take(key);
    if (v.isUndefined())
        return fallback;
    const double n = number(v, pathOf(key));
    // Halfway between the largest float and 2^128: the shortest text of the largest float
    // ("3.4028235e+38") lies above that float but still rounds to it.
    constexpr double RoundsToInfinity = 0x1.ffffffp+127;
    // Infinities and NaN skip this check and pass through unchanged; 3.5e38 fails.
    if (std::isfinite(n) && std::fabs(n) >= RoundsToInfinity)
        fail(pathOf(key), QStringLiteral("the number does not fit a 32-bit real"));
    return float(n);
}

Money JsonFields::money(const QString &key, Money fallback)
{
    const QJsonValue v = take(key);
    if (v.isUndefined())
        return fallback;
    // Amounts come only as strings, and a parse error is raised again with the field's path.
    if (!v.isString())
        fail(pathOf(key), QStringLiteral("an amount written as a string (\"12.3400\") was expected"));
    try {
        return Money::fromString(v.toString());
    } catch (const Error &e) {
        fail(pathOf(key), e.message());
    }
}

QStringList JsonFields::lines(const QString &key, const QStringList &fallback)
{
    const QJsonValue v = take(key);
    if (v.isUndefined())
        return fallback;
    if (!v.isArray())
        fail(pathOf(key), QStringLiteral("a list of strings was expected"));
    QStringList result;
    for (const QJsonValue &line : v.toArray()) {
        if (!line.isString())
            fail(pathOf(key), QStringLiteral("a list of strings was expected"));
        // A file keeps the lines as one text, each line ended by CR LF.
        const QString text = line.toString();
        if (text.contains(QChar(0)) || text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n')))
            fail(pathOf(key), QStringLiteral("a line cannot hold U+0000 or a line break"));
        result << text;
    }
    return result;
}

QJsonArray JsonFields::array(const QString &key)
{
    const QJsonValue v = take(key);
    // Unlike the other readers, a missing list has no caller-supplied fallback and comes back
    // empty.
    if (v.isUndefined())
        return {};
    if (!v.isArray())
        fail(pathOf(key), QStringLiteral("a list was expected"));
    return v.toArray();
}

QJsonValue JsonFields::value(const QString &key)
{
    // The value is taken unchecked, for callers that inspect its kind themselves.
    return take(key);
}

void JsonFields::finish() const
{
    // Only the first unused key is reported, in the object's iteration order.
    for (auto it = m_object.begin(); it != m_object.end(); ++it)
        if (!m_used.contains(it.key()))
            fail(pathOf(it.key()), QStringLiteral("unknown field"));
}

double JsonFields::number(const QJsonValue &value, const QString &path)
{
    if (value.isDouble())
        return value.toDouble();
    if (value.isString()) {
        // Only the four spellings JsonWriter uses for values that JSON has no number for are taken
        // as numbers; any other string fails.
        const QString s = value.toString();
        if (s == QLatin1String("NaN"))
            return std::numeric_limits<double>::quiet_NaN();
        if (s == QLatin1String("Infinity"))
            return std::numeric_limits<double>::infinity();
        if (s == QLatin1String("-Infinity"))
            return -std::numeric_limits<double>::infinity();
        if (s == QLatin1String("-0"))
            return -0.0;
    }
    fail(path, QStringLiteral("a number was expected"));
}

std::int64_t JsonFields::whole(const QJsonValue &value, const QString &path, std::int64_t min, std::int64_t max)
{
    if (!value.isDouble())
        fail(path, QStringLiteral("a whole number was expected"));
    const double n = value.toDouble();
    // NaN fails the floor test and the infinities fail the range test; 1.5 fails, and 3e9 fails
    // the int32 range.
    if (n != std::floor(n) || n < double(min) || n > double(max))
        fail(path, QStringLiteral("a whole number from %1 to %2 was expected").arg(min).arg(max));
    // The value has already been checked to lie in range, so the cast keeps it unchanged.
    return std::int64_t(n);
}

void JsonFields::fail(const QString &path, const QString &problem)
{
    // An empty path is reported as "document".
    throw Error(QStringLiteral("JSON %1: %2").arg(path.isEmpty() ? QStringLiteral("document") : path, problem));
}

} // namespace zxf
