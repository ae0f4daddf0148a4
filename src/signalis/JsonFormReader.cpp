/*
 * Checks the JSON of service replies and reads it into typed fields. ParseObject turns the text
 * into one object. The constructor copies that object's members into a hash under lower-cased
 * keys, and every read method finds its field through member, which treats absent and null alike.
 * A read either stores a value of the right kind or throws the JsonReadError that WrongKind
 * builds, leaving the field untouched.
 */
#include "signalis/JsonFormReader.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <cmath>
#include <limits>

namespace zxf {

std::optional<QJsonObject> JsonFormReader::ParseObject(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || trimmed == QLatin1String("null"))
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(trimmed.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError)
        throw JsonReadError(QStringLiteral("Invalid JSON at offset %1: %2")
                                .arg(error.offset)
                                .arg(error.errorString()));
    if (!document.isObject())
        throw JsonReadError(QStringLiteral("JSON object expected"));
    return document.object();
}

JsonFormReader::JsonFormReader(const QJsonObject &object)
{
    // When two keys differ only in case, the one iterated last replaces the other.
    for (auto it = object.begin(); it != object.end(); ++it)
        m_members.insert(it.key().toLower(), it.value());
}

void JsonFormReader::readText(const QString &fieldName, QString &field) const
{
    if (const auto value = member(fieldName)) {
        if (!value->isString())
            throw WrongKind(fieldName);
        field = value->toString();
    }
}

void JsonFormReader::readInteger(const QString &fieldName, qint32 &field) const
{
    if (const auto value = member(fieldName)) {
        // A non-number gives NaN, which also fails the whole-number test. 7 and 7.0 read as 7,
        // while 7.5, "7" and 3e10 raise.
        const double number = value->toDouble(std::numeric_limits<double>::quiet_NaN());
        if (!value->isDouble() || number != std::trunc(number)
            || number < std::numeric_limits<qint32>::min()
            || number > std::numeric_limits<qint32>::max())
            throw WrongKind(fieldName);
        field = static_cast<qint32>(number);
    }
}

void JsonFormReader::readBoolean(const QString &fieldName, bool &field) const
{
    if (const auto value = member(fieldName)) {
        if (!value->isBool())
            throw WrongKind(fieldName);
        field = value->toBool();
    }
}

void JsonFormReader::readDateTime(const QString &fieldName, QDateTime &field) const
{
    QString text;
    readText(fieldName, text);
    // readText has already raised for a non-string member. An absent or null member keeps the
    // field as it was.
    if (!member(fieldName))
        return;
    QDateTime dateTime = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!dateTime.isValid())
        throw WrongKind(fieldName);
    // A text without an offset comes back as local time, so its clock reading is relabelled as UTC
    // rather than converted. A text with an offset is converted to UTC.
    if (dateTime.timeSpec() == Qt::LocalTime)
        dateTime.setTimeSpec(Qt::UTC);
    field = dateTime.toUTC();
}

std::optional<QJsonObject> JsonFormReader::object(const QString &fieldName) const
{
    const auto value = member(fieldName);
    if (!value)
        return std::nullopt;
    if (!value->isObject())
        throw WrongKind(fieldName);
    return value->toObject();
}

std::optional<QJsonArray> JsonFormReader::objectArray(const QString &fieldName) const
{
    const auto value = member(fieldName);
    if (!value)
        return std::nullopt;
    if (!value->isArray())
        throw WrongKind(fieldName);
    const QJsonArray array = value->toArray();
    for (const QJsonValue &element : array) {
        if (!element.isObject())
            throw WrongKind(fieldName);
    }
    return array;
}

std::optional<QJsonValue> JsonFormReader::member(const QString &fieldName) const
{
    const auto it = m_members.constFind(fieldName.toLower());
    if (it == m_members.constEnd() || it->isNull())
        return std::nullopt;
    return *it;
}

JsonReadError JsonFormReader::WrongKind(const QString &fieldName)
{
    return JsonReadError(QStringLiteral("Unexpected JSON value for field \"%1\"").arg(fieldName));
}

} // namespace zxf
