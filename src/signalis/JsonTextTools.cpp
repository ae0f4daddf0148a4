/*
 * Pulls single values and sections out of JSON text by plain searching, without parsing. JsonValue
 * finds a key in an ASCII lower-cased copy of the text and reads its value from the original
 * through UnquotedValue or QuotedValue. ExtractSection finds a section by name with PosEx and
 * counts braces to find where it ends.
 */
#include "signalis/JsonTextTools.h"

namespace zxf {

namespace {

// Lower-cases ASCII letters only, so positions in the result match the original.
QString AsciiLower(const QString &text)
{
    // Letters beyond ASCII keep their case, so the copy has the same length and a position found
    // in it is valid in the original.
    QString result = text;
    for (QChar &c : result) {
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + (u'a' - u'A'));
    }
    return result;
}

// Removes every character up to the blank from both ends.
QString TrimControls(const QString &text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first).unicode() <= u' ')
        ++first;
    while (last > first && text.at(last - 1).unicode() <= u' ')
        --last;
    return text.mid(first, last - first);
}

bool IsJsonBlank(QChar c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

QString UnquotedValue(const QString &text, qsizetype from)
{
    for (qsizetype i = from; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // For 5\n} the value stops at the brace, and TrimControls turns "5\n" into "5".
        if (c == u' ' || c == u',' || c == u'}')
            return TrimControls(text.mid(from, i - from));
    }
    // A value that runs to the end of the text without a blank, comma or closing brace reads as
    // empty.
    return {};
}

QString QuotedValue(const QString &text, qsizetype openingQuote)
{
    for (qsizetype i = openingQuote + 1; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\\') {
            // Skips the escaped character, so \" does not end the value.
            ++i;
        } else if (c == u'"') {
            QString value = text.mid(openingQuote + 1, i - openingQuote - 1);
            value.replace(QLatin1String("\\\""), QLatin1String("\""));
            value.replace(QLatin1String("\\/"), QLatin1String("/"));
            value.replace(QLatin1String("\\\\"), QLatin1String("\\"));
            return value;
        }
    }
    return {};
}

} // namespace

qsizetype PosEx(const QString &subText, const QString &text, qsizetype start)
{
    if (subText.isEmpty() || start < 1 || start > text.size())
        return 0;
    // Turns the 1-based start into a 0-based index and back: PosEx("b", "abc", 1) is 2, and
    // indexOf's -1 for an absent text becomes 0.
    return text.indexOf(subText, start - 1, Qt::CaseSensitive) + 1;
}

QString ExtractSection(const QString &jsonText, const QString &sectionName)
{
    const qsizetype namePos =
        PosEx(u'"' + sectionName + QLatin1String("\":"), jsonText, 1);
    if (namePos == 0)
        return {};
    const qsizetype bracePos = PosEx(QStringLiteral("{"), jsonText, namePos);
    if (bracePos == 0)
        return {};
    const qsizetype open = bracePos - 1; // 0-based from here on
    int depth = 1;
    qsizetype i = open + 1;
    for (; i < jsonText.size() && depth > 0; ++i) {
        if (jsonText.at(i) == u'{')
            ++depth;
        else if (jsonText.at(i) == u'}')
            --depth;
    }
    // i stops one past the closing brace, so for "a":{"b":{}} the result is {"b":{}}.
    return jsonText.mid(open, i - open);
}

QString JsonValue(const QString &jsonText, const QString &key)
{
    const QString lowerText = AsciiLower(jsonText);
    const QString pattern = u'"' + AsciiLower(key) + QLatin1String("\":");
    const qsizetype keyPos = lowerText.indexOf(pattern);
    if (keyPos < 0)
        return {};
    qsizetype i = keyPos + pattern.size();
    while (i < jsonText.size() && IsJsonBlank(jsonText.at(i)))
        ++i;
    if (i >= jsonText.size() || jsonText.at(i) != u'"')
        return UnquotedValue(jsonText, i);
    return QuotedValue(jsonText, i);
}

} // namespace zxf
