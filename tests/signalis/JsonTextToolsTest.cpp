/*
 * Tests text helpers that search JSON rather than parse it. JsonValue finds the text of a key's
 * value, ExtractSection cuts out the object that follows a section name, and PosEx finds a
 * substring using one-based positions. The tables pin the edge cases of each helper: where a value
 * ends, which escapes are decoded, letter case, and text that never closes.
 */
#include "signalis/JsonTextTools.h"

#include <gtest/gtest.h>

using namespace zxf;

namespace {

// One parameterised case: a label that also names the generated test, then the JSON text, the key
// and the expected value, all as UTF-16 literals so Cyrillic text arrives unchanged.
struct ValueCase
{
    const char *name;
    const char16_t *json;
    const char16_t *key;
    const char16_t *expected;
};

const ValueCase ValueCases[] = {
    {"number", uR"({"grp":5})", u"grp", u"5"},
    {"number cut before closing brace", uR"({"grp":5)", u"grp", u""},
    {"blank before colon is no match", uR"({"grp" :5})", u"grp", u""},
    {"blanks after colon are skipped", u"{\"grp\": \r\n\t7 ,\"x\":1}", u"grp", u"7"},
    {"escaped quote and backslash decoded", uR"({"v":"a\"b\\c"})", u"v", uR"(a"b\c)"},
    {"other escapes stay", uR"({"v":"a\nb"})", u"v", uR"(a\nb)"},
    {"unicode escape stays", uR"({"v":"\u0416"})", u"v", uR"(\u0416)"},
    {"escaped slashes decoded", uR"({"url":"https:\/\/x.org\/a"})", u"url", u"https://x.org/a"},
    {"key compared in lower case", uR"({"timerInterval":30})", u"TIMERINTERVAL", u"30"},
    {"first occurrence at any depth", uR"({"o":{"a":1},"a":2})", u"a", u"1"},
    {"quoted value keeps blanks", uR"({"t":"два слова"})", u"t", u"два слова"},
    {"boolean", uR"({"new_message":true})", u"new_message", u"true"},
    {"value ending at a closing brace", uR"({"a":{"b":12}})", u"b", u"12"},
    {"unterminated string", uR"({"t":"abc)", u"t", u""},
    {"missing key", uR"({"a":1})", u"b", u""},
    {"empty text", u"", u"a", u""},
};

class JsonValueTest : public ::testing::TestWithParam<ValueCase> {};

TEST_P(JsonValueTest, GivesTheDescribedText)
{
    const ValueCase &c = GetParam();
    EXPECT_EQ(JsonValue(QString::fromUtf16(c.json), QString::fromUtf16(c.key)),
              QString::fromUtf16(c.expected));
}

// Each label becomes the test's name, with every character that is not a letter or digit replaced
// by an underscore, because gtest accepts only such names.
INSTANTIATE_TEST_SUITE_P(Cases, JsonValueTest, ::testing::ValuesIn(ValueCases),
                         [](const auto &info) {
                             std::string name = info.param.name;
                             // The cast keeps isalnum defined for bytes above 127, which a plain
                             // char could pass as negative values.
                             for (char &ch : name)
                                 if (!isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return name;
                         });

struct SectionCase
{
    const char *json;
    const char *section;
    const char *expected;
};

// ExtractSection looks for the quoted name, case-sensitively, followed directly by a colon. It
// takes the next opening brace after that, which may belong to a later member, and counts braces,
// including those inside strings, up to the matching close. If the count never comes back to zero,
// it returns the rest of the text; if no brace follows the name, it returns empty text.
TEST(ExtractSectionTest, TableOfCases)
{
    const SectionCase cases[] = {
        {R"({"general_info":{},"x":1})", "general_info", "{}"},
        {R"({"g":{"a":{"b":1}},"c":2})", "g", R"({"a":{"b":1}})"},
        {R"({"g":{"a":"}"},"h":1})", "g", R"({"a":"})"}, // braces in strings count too
        {R"({"g":{"a":1)", "g", R"({"a":1)"},            // never closes: through the end
        {R"({"G":{}})", "g", ""},                        // case-sensitive
        {R"({"g" :{}})", "g", ""},                       // colon must follow directly
        {R"({"g":5,"h":{"x":1}})", "g", R"({"x":1})"},   // the next brace after the name
        {R"({"g":5})", "g", ""},
        {"", "g", ""},
    };
    for (const SectionCase &c : cases) {
        EXPECT_EQ(ExtractSection(QString::fromUtf8(c.json), QString::fromUtf8(c.section)),
                  QString::fromUtf8(c.expected))
            << c.json;
    }
}

// PosEx gives the one-based position of the first case-sensitive match at or after start. It gives
// 0 when nothing matches, when start is 0 or past the end, or when the text is empty. For example,
// b searched in abcb from 3 is found at 4, the second b.
TEST(PosExTest, OneBasedAndZeroOutsideTheText)
{
    struct Case
    {
        const char *sub;
        const char *text;
        qsizetype start;
        qsizetype expected;
    };
    const Case cases[] = {
        {"b", "abcb", 1, 2}, {"b", "abcb", 3, 4}, {"c", "abc", 3, 3}, {"a", "abc", 0, 0},
        {"a", "abc", 4, 0},  {"x", "abc", 1, 0},  {"B", "abc", 1, 0}, {"a", "", 1, 0},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(PosEx(QString::fromUtf8(c.sub), QString::fromUtf8(c.text), c.start), c.expected)
            << c.sub << " in " << c.text << " from " << c.start;
    }
}

} // namespace
