/*
 * Tests TResponseAPP_DTO::FromJSON, the reader for the condensed reply that WriteReplyForm writes.
 * Records written in that form must read back equal. Members missing from the text are reset to
 * their defaults rather than kept from earlier, and values that are not valid integers read as
 * zero instead of failing the read.
 */
#include "signalis/DtoJson.h"
#include "signalis/ResponseAPP_DTO.h"

#include <gtest/gtest.h>

using namespace zxf;

namespace {

// Builds a reply with every member set. Callers vary the general title, hardNews and the general
// last_id to cover empty texts, special characters, and ids of 0 and -1.
TResponseAPP_DTO Reply(const QString &title, const QString &hardNews, qint32 lastId)
{
    TResponseAPP_DTO r;
    r.user_data.vpnStatusParam = QStringLiteral("on");
    r.user_data.hardNews = hardNews;
    r.user_data.timerInterval = 45;
    r.update_info.Id = 7;
    r.update_info.version = QStringLiteral("3.81.6.0");
    r.update_info.text = QStringLiteral("<p class=\"new\">Что нового</p>");
    r.update_info.url = QStringLiteral("https://example.invalid/upd?a=1&b=2");
    r.general_info = {true, 2, lastId, title};
    r.personal_info = {false, 1, -1, QStringLiteral("Личное")};
    return r;
}

// What the library writes, the program must read back to the same values.
TEST(FromJSONTest, ReadsWhatTheLibraryWrites)
{
    // The cases include a quote, a backslash, a slash and braces inside texts, empty titles,
    // last_id -1, and an all-default record whose written form leaves out every text.
    const TResponseAPP_DTO cases[] = {
        Reply(QStringLiteral("Новости"), QString(), 12),
        Reply(QStringLiteral("Кавычки \" и \\ и /"), QStringLiteral("Срочно: {важно}"), 0),
        Reply(QString(), QString(), -1),
        TResponseAPP_DTO(),
    };
    for (const TResponseAPP_DTO &expected : cases) {
        TResponseAPP_DTO read;
        read.FromJSON(WriteReplyForm(expected));
        EXPECT_EQ(read, expected) << WriteReplyForm(expected).toStdString();
    }
}

// FromJSON overwrites the whole record: with empty sections and update_info absent, every value
// that Reply set is cleared to its default.
TEST(FromJSONTest, MissingMembersClearEarlierValues)
{
    TResponseAPP_DTO record = Reply(QStringLiteral("Старое"), QStringLiteral("Важно"), 12);
    record.FromJSON(QStringLiteral(R"({"user_data":{},"general_info":{},"personal_info":{}})"));
    EXPECT_EQ(record, TResponseAPP_DTO());
}

TEST(FromJSONTest, EmptySectionGivesNoNewsAndZeros)
{
    TResponseAPP_DTO record;
    record.FromJSON(QStringLiteral(
        R"({"general_info":{},"personal_info":{"new_message":true,"grp":1,"last_id":4}})"));
    EXPECT_EQ(record.general_info, TNewsSummaryDTO());
    EXPECT_TRUE(record.personal_info.new_message);
    EXPECT_EQ(record.personal_info.last_id, 4);
}

// A string where a number belongs and the fraction 1.5 both give 0. ReadRequestDTO, by contrast,
// throws on such values.
TEST(FromJSONTest, InvalidNumbersReadAsZero)
{
    TResponseAPP_DTO record;
    record.FromJSON(QStringLiteral(R"({"user_data":{"timerInterval":"abc"},"update_info":{"id":1.5}})"));
    EXPECT_EQ(record.user_data.timerInterval, 0);
    EXPECT_EQ(record.update_info.Id, 0);
}

} // namespace
