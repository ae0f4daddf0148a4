#pragma once

#include "signalis/SignalisError.h"

#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <optional>

namespace zxf {

// Reads the members of one JSON object into record fields. A member belongs to the field
// whose name equals its key without regard to letter case; members without a field are
// ignored, fields without a member (or with null) keep their value. A member of the wrong
// JSON kind raises JsonReadError, which fails the whole read.
class JsonFormReader
{
public:
    // None for a text of blanks only or the JSON null; raises when the text is not a JSON
    // object.
    static std::optional<QJsonObject> ParseObject(const QString &text);

    explicit JsonFormReader(const QJsonObject &object);

    void readText(const QString &fieldName, QString &field) const;
    void readInteger(const QString &fieldName, qint32 &field) const;
    void readBoolean(const QString &fieldName, bool &field) const;
    // ISO 8601 text; a time without an offset is taken as UTC.
    void readDateTime(const QString &fieldName, QDateTime &field) const;
    // An enumeration given by its name; an unknown name raises.
    template <typename Enum, typename FromName>
    void readName(const QString &fieldName, Enum &field, FromName fromName) const
    {
        QString name;
        readText(fieldName, name);
        if (!member(fieldName))
            return;
        const std::optional<Enum> value = fromName(name);
        if (!value)
            throw WrongKind(fieldName);
        field = *value;
    }

    std::optional<QJsonObject> object(const QString &fieldName) const;
    // Every element must be an object.
    std::optional<QJsonArray> objectArray(const QString &fieldName) const;

private:
    std::optional<QJsonValue> member(const QString &fieldName) const;
    static JsonReadError WrongKind(const QString &fieldName);

    QHash<QString, QJsonValue> m_members; // keys in lower case
};

} // namespace zxf
