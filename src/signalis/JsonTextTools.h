#pragma once

#include <QString>

namespace zxf {

// The small text helpers the hand-written reply reader is built on. They never fail:
// whatever they cannot find reads as 0 or the empty text.

// 1-based position of subText in text at or after start; 0 when absent or start is outside
// the text.
qsizetype PosEx(const QString &subText, const QString &text, qsizetype start);

// The object that follows the first "sectionName": in jsonText, from its opening brace through
// the brace that closes it (or through the end of the text when it never closes). Braces are
// counted without regard to string values.
QString ExtractSection(const QString &jsonText, const QString &sectionName);

// The value of the first "key": anywhere in jsonText, key compared in ASCII lower case.
// Quoted values lose their quotes and have \" \/ and \\ decoded (no other escape); unquoted
// values run up to the next blank, comma or closing brace.
QString JsonValue(const QString &jsonText, const QString &key);

} // namespace zxf
