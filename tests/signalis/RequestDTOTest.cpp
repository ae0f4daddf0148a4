/*
 * Tests TRequestDTO's own JSON writer, RequestToJSON, and its JsonEscape helper. RequestToJSON
 * fills a fixed template, so a fresh record gives that exact template with empty values.
 * JsonEscape escapes only quotes, backslashes, CR and LF. The written text must read back through
 * ReadRequestDTO into an equal record, and enumeration values without a name are written as the
 * None names.
 */
#include "signalis/DtoJson.h"
#include "signalis/RequestDTO.h"

#include <gtest/gtest.h>

using namespace zxf;

namespace {

// A record with each kind of content the escaping must handle: quotes and a backslash in the
// customer, CR LF in the contact, a tab in the question, Cyrillic text and a negative employeeid.
TRequestDTO SessionRecord()
{
    TRequestDTO r;
    r.current_event = TTypeOfRequestEvent::teOpenSession;
    r.reg_data.sessionid = QStringLiteral("20240502093000123456");
    r.reg_data.license = QStringLiteral("ZXF::A1");
    r.reg_data.licenseno = QStringLiteral("ZXF::A1");
    r.reg_data.groupid = 0;
    r.reg_data.typelicense = 5;
    r.reg_data.product = QStringLiteral("ZXF-QRT");
    r.reg_data.currentversion = QStringLiteral("3.81.5.400");
    r.reg_data.versiondate = QStringLiteral("2024-04-30");
    r.reg_data.employeeid = -3;
    r.reg_data.customer = QStringLiteral("ZXF: ООО \"Окна\\Двери\"");
    r.reg_data.contact = QStringLiteral("ул. Ленина, 1\r\nкв. 2");
    r.reg_data.email = QStringLiteral("info@okna.example");
    r.reg_data.phone = QStringLiteral("017 2345678, 2345679");
    r.reg_data.vpnmode = 1;
    r.feedback.typefeedback = TTypeOfFeedBack::tfQuestion;
    r.feedback.Name = QStringLiteral("Иван");
    r.feedback.Question = QStringLiteral("Когда\tобновление?");
    return r;
}

// This template differs from WriteRequestForm: current_event comes first, the feedback keys are
// capitalised (TypeFeedback, Email and so on), and a blank follows the commas before phone and ip.
TEST(RequestToJSONTest, FreshRecordGivesTheTemplateWithEmptyValues)
{
    EXPECT_EQ(TRequestDTO().RequestToJSON(),
              QStringLiteral(
                  R"({"current_event":"teNone","reg_data":{"sessionid":"","license":"","licenseno":"",)"
                  R"("groupid":0,"typelicense":0,"product":"","currentversion":"","versiondate":"",)"
                  R"("employeeid":0,"customer":"","contact":"","email":"", "phone":"", "ip":"",)"
                  R"("zorvexversions":"","vpnguid":"","vpnmode":0},"feedback":{"TypeFeedback":"tfNone",)"
                  R"("Email":"","Customer":"","Name":"","Phone":"","News":"","Question":""}})"));
}

// Tabs and other control characters are written raw, and non-ASCII letters and the slash stay as
// they are, whereas WriteRequestForm escapes them.
TEST(RequestToJSONTest, EscapesOnlyQuotesBackslashesAndLineBreaks)
{
    struct Case
    {
        const char16_t *text;
        const char16_t *expected;
    };
    const Case cases[] = {
        {u"a\"b\\c", uR"(a\"b\\c)"},
        {u"x\r\ny", uR"(x\r\ny)"},
        {u"tab\there", u"tab\there"}, // other control characters travel raw
        {u"Ёлка/ёж", u"Ёлка/ёж"},
        {u"", u""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TRequestDTO::JsonEscape(QString::fromUtf16(c.text)), QString::fromUtf16(c.expected));
}

// The service reads the program's text like the library's own form: every value must land
// in its field, including the capitalised feedback keys and escaped texts.
TEST(RequestToJSONTest, ReadsBackIntoTheSameRecord)
{
    const TRequestDTO record = SessionRecord();
    const auto read = ReadRequestDTO(record.RequestToJSON());
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(*read, record);
}

// Casting 42 and 9 into the enumerations gives values that have no name; the writer falls back to
// teNone and tfNone instead of writing a number.
TEST(RequestToJSONTest, UnknownEnumerationValuesAreWrittenAsNone)
{
    TRequestDTO r;
    r.current_event = static_cast<TTypeOfRequestEvent>(42);
    r.feedback.typefeedback = static_cast<TTypeOfFeedBack>(9);
    const QString text = r.RequestToJSON();
    EXPECT_TRUE(text.startsWith(QLatin1String(R"({"current_event":"teNone",)")));
    EXPECT_TRUE(text.contains(QLatin1String(R"("TypeFeedback":"tfNone")")));
}

} // namespace
