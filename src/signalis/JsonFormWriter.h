#pragma once

#include <QList>
#include <QString>

namespace zxf {

// Writes records as JSON objects, members in the order they are given, without blanks
// between tokens. A member's key is the field name with its first letter lower-cased.
//
// Request form: every member is written; characters below 0x20 and from 0x80 up become \uXXXX
// escapes, so the text is plain ASCII. Reply form: members with an empty text are left out
// and characters from 0x80 up are written as they are.
class JsonFormWriter
{
public:
    enum class Form { Request, Reply };

    explicit JsonFormWriter(Form form) : m_form(form) {}

    void beginObject(const QString &fieldName = {});
    void endObject();
    void writeText(const QString &fieldName, const QString &value);
    void writeInteger(const QString &fieldName, qint64 value);
    void writeBoolean(const QString &fieldName, bool value);
    // An enumeration, written as its name.
    void writeName(const QString &fieldName, const QString &name);

    const QString &text() const { return m_text; }

private:
    void writeKey(const QString &fieldName);
    void writeString(const QString &value);

    Form m_form;
    QString m_text;
    QList<bool> m_objectHasMembers; // one entry per open object
};

} // namespace zxf
