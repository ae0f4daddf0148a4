/*
 * Tests the JSON conversions of the request, reply and endpoint-list records. WriteRequestForm and
 * WriteReplyForm must produce exact texts. ReadRequestDTO, ReadResponseDTO and ReadURL must accept
 * keys in any letter case and skip unknown members, but throw JsonReadError on a value of the
 * wrong kind. Each test builds a record or a text, runs one conversion and compares the result
 * with a literal or an expected record. The request reader is also fed the output of both request
 * writers, so the two forms stay interchangeable.
 */
#include "signalis/DtoJson.h"
#include "signalis/SignalisError.h"

#include <gtest/gtest.h>

using namespace zxf;

namespace {

TEST(RequestFormTest, MembersInRecordOrderWithLowerCasedKeysAndAsciiEscapes)
{
    TRequestDTO r;
    r.current_event = TTypeOfRequestEvent::teCloseSession;
    // This one text holds a Cyrillic letter, a slash, a Latin-1 letter, a tab, a control
    // character, a quote and a backslash, so each escaping rule shows up once in the expected
    // output.
    r.reg_data.customer = QStringLiteral("Ж/é\t\u001F\"\\");
    r.reg_data.typelicense = 5;
    r.feedback.typefeedback = TTypeOfFeedBack::tfUpdate;
    r.feedback.Email = QStringLiteral("a@b.by");
    EXPECT_EQ(WriteRequestForm(r),
              QStringLiteral(
                  R"({"reg_data":{"sessionid":"","license":"","licenseno":"","groupid":0,)"
                  R"("typelicense":5,"product":"","currentversion":"","versiondate":"",)"
                  R"("employeeid":0,"customer":"\u0416\/\u00E9\t\u001F\"\\","contact":"",)"
                  R"("email":"","phone":"","ip":"","zorvexversions":"","vpnguid":"","vpnmode":0},)"
                  R"("current_event":"teCloseSession","feedback":{"typefeedback":"tfUpdate",)"
                  R"("email":"a@b.by","customer":"","name":"","phone":"","news":"","question":""}})"));
}

// The reply form leaves out empty texts, such as the other user_data strings, update_info's text
// and url, and personal_info's last_title. Numbers and booleans are written even when they are
// zero or false. Unlike the request form, it keeps non-ASCII text as it is and escapes only CR and
// LF here.
TEST(ReplyFormTest, LeavesOutEmptyTextsAndKeepsNonAsciiCharacters)
{
    TResponseAPP_DTO r;
    r.user_data.timerInterval = 60;
    r.update_info.version = QStringLiteral("3.81");
    // Brace initialisation fills TNewsSummaryDTO in the order new_message, grp, last_id,
    // last_title, as the expected general_info object shows.
    r.general_info = {true, 0, 12, QStringLiteral("Каталог\r\n2024")};
    EXPECT_EQ(WriteReplyForm(r),
              QStringLiteral(
                  R"({"user_data":{"timerInterval":60},"update_info":{"id":0,"version":"3.81"},)"
                  R"("general_info":{"new_message":true,"grp":0,"last_id":12,"last_title":"Каталог\r\n2024"},)"
                  R"("personal_info":{"new_message":false,"grp":0,"last_id":0},"init_event":0})"));
}

// Three texts must read back to the same record: the lower-case writer form, the RequestToJSON
// form with its capitalised feedback keys, and a hand-written text. The hand-written text has keys
// and the event name in other letter cases, plus unknown members at the top level and inside
// reg_data, including a nested array and object.
TEST(RequestReaderTest, ReadsBothFormsAndIgnoresLetterCaseAndUnknownMembers)
{
    TRequestDTO expected;
    expected.current_event = TTypeOfRequestEvent::teOpenSession;
    expected.reg_data.customer = QStringLiteral("Ромашка");
    expected.reg_data.typelicense = 5;
    expected.feedback.typefeedback = TTypeOfFeedBack::tfQuestion;
    expected.feedback.Question = QStringLiteral("Как?");

    const QString texts[] = {
        WriteRequestForm(expected),
        expected.RequestToJSON(),
        QStringLiteral(R"({"CURRENT_EVENT":"TEOPENSESSION","extra":[1,{}],)"
                       R"("Reg_Data":{"Customer":"Ромашка","TypeLicense":5,"unknown":true},)"
                       R"("FeedBack":{"TYPEFEEDBACK":"tfQuestion","question":"Как?"}})"),
    };
    for (const QString &text : texts) {
        const auto read = ReadRequestDTO(text);
        // ASSERT ends the test at the first text that gives no record, so the dereference below
        // never sees an empty optional.
        ASSERT_TRUE(read.has_value()) << text.toStdString();
        EXPECT_EQ(*read, expected) << text.toStdString();
    }
}

// One row of a failure table: a label printed when the expectation fails, and the JSON text given
// to the reader.
struct ReaderFailure
{
    const char *name;
    const char *json;
};

// One wrong member fails the whole read with JsonReadError instead of leaving that member at its
// default. The rows cover a number where an object belongs, a string or a fraction where an
// integer belongs, a number where text belongs, an event name outside the enumeration, a top level
// that is not an object, and text that is not JSON.
TEST(RequestReaderTest, WrongKindsAndNonObjectsFailTheWholeRead)
{
    const ReaderFailure failures[] = {
        {"object expected", R"({"reg_data":5})"},
        {"number expected", R"({"reg_data":{"groupid":"5"}})"},
        {"integer expected", R"({"reg_data":{"groupid":1.5}})"},
        {"text expected", R"({"reg_data":{"customer":7}})"},
        {"unknown event name", R"({"current_event":"teReboot"})"},
        {"array", R"([1,2])"},
        {"broken", R"({"reg_data":{)"},
        {"plain text", "hello"},
    };
    for (const ReaderFailure &f : failures)
        EXPECT_THROW(ReadRequestDTO(QString::fromUtf8(f.json)), JsonReadError) << f.name;
}

// Empty text, whitespace and the literal null all read as std::nullopt without throwing. By
// contrast, {} gives a record with every member at its default.
TEST(RequestReaderTest, BlankTextAndNullReadAsNoRecord)
{
    EXPECT_FALSE(ReadRequestDTO(QString()).has_value());
    EXPECT_FALSE(ReadRequestDTO(QStringLiteral(" \r\n ")).has_value());
    EXPECT_FALSE(ReadRequestDTO(QStringLiteral("null")).has_value());
    EXPECT_TRUE(ReadRequestDTO(QStringLiteral("{}")).has_value());
}

// user_data and update_info are optionals that stay empty when missing, while general_info and
// personal_info are read as arrays of news items. Keys such as GRP and Id match in any letter
// case. createAt accepts a Z suffix or an offset: 12:30+03:00 is the same moment as 09:30 UTC,
// which is why the second item is compared after toUTC.
TEST(ResponseReaderTest, ReadsItemsAndLeavesMissingPartsAbsent)
{
    const auto read = ReadResponseDTO(QStringLiteral(
        R"({"general_info":[{"id":9,"GRP":2,"title":"Т","text":"<b>x</b>","url":"u",)"
        R"("createAt":"2024-05-02T09:30:00.000Z"},{"Id":3,"createAt":"2024-05-02T12:30:00+03:00"}],)"
        R"("personal_info":[],"init_event":1})"));
    ASSERT_TRUE(read.has_value());
    EXPECT_FALSE(read->user_data.has_value());
    EXPECT_FALSE(read->update_info.has_value());
    ASSERT_EQ(read->general_info.size(), 2);
    const TInfoDTO &first = read->general_info.at(0);
    EXPECT_EQ(first.Id, 9);
    EXPECT_EQ(first.grp, 2);
    EXPECT_EQ(first.title, QStringLiteral("Т"));
    EXPECT_EQ(first.createAt, QDateTime(QDate(2024, 5, 2), QTime(9, 30), Qt::UTC));
    EXPECT_EQ(read->general_info.at(1).createAt.toUTC(),
              QDateTime(QDate(2024, 5, 2), QTime(9, 30), Qt::UTC));
    EXPECT_TRUE(read->personal_info.isEmpty());
    EXPECT_EQ(read->init_event, 1);
}

// A createAt text that is not a date also throws, and so does an integer out of range: 3000000000
// lies above 2147483647, the largest signed 32-bit value.
TEST(ResponseReaderTest, WrongKindsFail)
{
    const ReaderFailure failures[] = {
        {"array expected", R"({"general_info":{"id":1}})"},
        {"array of objects expected", R"({"general_info":[1]})"},
        {"object expected", R"({"user_data":[]})"},
        {"bad date", R"({"personal_info":[{"createAt":"yesterday"}]})"},
        {"integer out of range", R"({"user_data":{"timerInterval":3000000000}})"},
    };
    for (const ReaderFailure &f : failures)
        EXPECT_THROW(ReadResponseDTO(QString::fromUtf8(f.json)), JsonReadError) << f.name;
}

// ReadURL matches BaseURL, LicenseControl and SENDMESSAGE whatever their letter case and ignores
// the unknown member other.
TEST(URLReaderTest, KeysDifferingInLetterCaseAreRead)
{
    const auto list = ReadURL(QStringLiteral(
        R"({"BaseURL":"https://h/api","LicenseControl":"lc","SENDMESSAGE":"sm","other":1})"));
    ASSERT_TRUE(list.has_value());
    EXPECT_EQ(list->baseurl, QStringLiteral("https://h/api"));
    EXPECT_EQ(list->licensecontrol, QStringLiteral("lc"));
    EXPECT_EQ(list->sendmessage, QStringLiteral("sm"));
}

} // namespace
