/*
 * Tests TSignalis::ConverDTOtoAppDTO, which turns a server reply into the app's DTO. It summarises
 * the general and personal item lists, each against its own read-mark, copies the optional user
 * data and update offer, and gives null when there is no reply.
 */
#include "signalis/Signalis.h"

#include <gtest/gtest.h>

using namespace zxf;

namespace {

// Each id yields an item with id × 10 as its second value, the title "Новость <id>" and three
// empty parts.
QList<TInfoDTO> Items(std::initializer_list<qint32> ids)
{
    QList<TInfoDTO> items;
    for (const qint32 id : ids)
        items.append({id, id * 10, QStringLiteral("Новость %1").arg(id), {}, {}, {}});
    return items;
}

struct SummaryCase
{
    const char *name;
    std::initializer_list<qint32> ids;
    qint32 offset;
    TNewsSummaryDTO expected;
};

// The program's read-mark never goes down, and only items strictly newer than it are news.
TEST(ConverDTOtoAppDTOTest, SummariesFollowTheReadMarks)
{
    // Tracing the first case: item 9 is above mark 7, so the flag is true. 30 is the first item's
    // second value (3 × 10), 9 becomes the mark and the title comes from item 3. With mark 12 the
    // mark stays 12 and the flag is false.
    const SummaryCase cases[] = {
        {"newer item", {3, 9, 5}, 7, {true, 30, 9, QStringLiteral("Новость 3")}},
        {"newest already shown", {3, 9, 5}, 9, {false, 30, 9, QStringLiteral("Новость 3")}},
        {"read-mark above all", {3, 9, 5}, 12, {false, 30, 12, QStringLiteral("Новость 3")}},
        {"first run, no items", {}, -1, {true, 0, 0, QString()}},
        {"no items", {}, 5, {false, 0, 5, QString()}},
        {"negative identifiers", {-5, -2}, -3, {true, -50, -2, QStringLiteral("Новость -5")}},
    };
    for (const SummaryCase &c : cases) {
        TResponseDTO response;
        response.general_info = Items(c.ids);
        response.personal_info = Items(c.ids);
        // The same mark goes to both kinds, so the two summaries must be equal.
        const auto app = TSignalis::ConverDTOtoAppDTO(&response, {c.offset, c.offset});
        ASSERT_NE(app, nullptr);
        EXPECT_EQ(app->general_info, c.expected) << c.name;
        EXPECT_EQ(app->personal_info, c.expected) << c.name;
    }
}

TEST(ConverDTOtoAppDTOTest, KindsUseTheirOwnReadMark)
{
    TResponseDTO response;
    response.general_info = Items({4});
    response.personal_info = Items({4});
    // Item 4 is newer than the general mark 3 but not the personal mark 4.
    const auto app = TSignalis::ConverDTOtoAppDTO(&response, {3, 4});
    EXPECT_TRUE(app->general_info.new_message);
    EXPECT_FALSE(app->personal_info.new_message);
}

TEST(ConverDTOtoAppDTOTest, CopiesUserDataAndUpdateOfferWhenPresent)
{
    TResponseDTO response;
    response.user_data = TUserDataDTO{QStringLiteral("vpn"), QStringLiteral("Важно"), 15};
    response.update_info = TUpdateInfoDTO{4, QStringLiteral("3.82"), QStringLiteral("<p/>"),
                                          QStringLiteral("https://u")};
    response.init_event = 3;
    const auto app = TSignalis::ConverDTOtoAppDTO(&response, {0, 0});
    EXPECT_EQ(app->user_data, *response.user_data);
    EXPECT_EQ(app->update_info, *response.update_info);
    // The reply's init_event of 3 is not passed on; the app DTO keeps 0.
    EXPECT_EQ(app->init_event, 0);
}

TEST(ConverDTOtoAppDTOTest, MissingPartsStayEmptyAndNoReplyGivesNone)
{
    const TResponseDTO response;
    const auto app = TSignalis::ConverDTOtoAppDTO(&response, {0, 0});
    ASSERT_NE(app, nullptr);
    EXPECT_EQ(app->user_data, TUserDataDTO());
    EXPECT_EQ(app->update_info, TUpdateInfoDTO());
    // A null reply pointer gives a null result, not an empty DTO.
    EXPECT_EQ(TSignalis::ConverDTOtoAppDTO(nullptr, {0, 0}), nullptr);
}

} // namespace
