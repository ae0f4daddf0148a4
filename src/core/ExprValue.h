#pragma once

#include <QString>
#include <variant>

namespace zxf {

// The value of a formula or of one of its parts: a number (always a double), a text or a
// boolean. Copying a number or a boolean never allocates.
class ExprValue
{
public:
    enum class Kind { Number, String, Boolean };

    ExprValue() : m_value(0.0) {}
    ExprValue(double number) : m_value(number) {}
    ExprValue(int number) : m_value(static_cast<double>(number)) {}
    ExprValue(bool flag) : m_value(flag) {}
    ExprValue(QString text) : m_value(std::move(text)) {}
    // A UTF-8 literal; without this overload a char pointer would silently become a boolean.
    ExprValue(const char *utf8) : m_value(QString::fromUtf8(utf8)) {}

    Kind kind() const { return static_cast<Kind>(m_value.index()); }
    bool isNumber() const { return kind() == Kind::Number; }
    bool isString() const { return kind() == Kind::String; }
    bool isBoolean() const { return kind() == Kind::Boolean; }

    // The stored alternative; only valid for the matching kind.
    double number() const { return std::get<double>(m_value); }
    const QString &string() const { return std::get<QString>(m_value); }
    bool boolean() const { return std::get<bool>(m_value); }

    // The value as a text: numbers in the shortest form with "." ("12.5", "10"), booleans as
    // "True" / "False", as the report engine prints them.
    QString toText() const;

    friend bool operator==(const ExprValue &a, const ExprValue &b) { return a.m_value == b.m_value; }

private:
    std::variant<double, QString, bool> m_value;
};

} // namespace zxf
