/*
 * Turns a formula value into text; numbers keep 15 significant digits, so 0.1 + 0.2 prints "0.3".
 */
#include "core/ExprValue.h"

namespace zxf {

QString ExprValue::toText() const
{
    switch (kind()) {
    case Kind::Number:
        return QString::number(number(), 'g', 15);
    case Kind::String:
        return string();
    case Kind::Boolean:
        return boolean() ? QStringLiteral("True") : QStringLiteral("False");
    }
    return {};
}

} // namespace zxf
