/*
 * Tests the notification helpers: integer read-marks kept in the user store under
 * NotifyConfigPath, start-up and shutdown with notification turned off, the news timer period
 * worked out from a reply, and the completion handler that refills the shared reply record. Each
 * test begins with no stored read-marks, no reply record and both in-memory offsets at -1, and the
 * reply record is freed again after each test.
 */
#include "notifyclient/NotifyUtilsAPI.h"

#include "core/Error.h"
#include "core/UserStore.h"
#include "signalis/AnsiText.h"

#include <climits>
#include <gtest/gtest.h>

using namespace zxf;

namespace {

class NotifyUtilsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Deleting the whole key removes any read-marks left by an earlier test, so reads of a
        // missing value start out at -1.
        UserStore store;
        store.deleteKey(NotifyConfigPath);
        FreeGlobalResponseAPP_DTO();
        GlobalNotifyOffsets = {-1, -1};
    }
    void TearDown() override { FreeGlobalResponseAPP_DTO(); }
};

TEST_F(NotifyUtilsTest, MissingReadMarksReadAsMinusOne)
{
    EXPECT_EQ(RegReadInteger(NotifyConfigPath, OffsetGeneralInfoValue), -1);
    RegWriteInteger(NotifyConfigPath, OffsetGeneralInfoValue, 17);
    EXPECT_EQ(RegReadInteger(NotifyConfigPath, OffsetGeneralInfoValue), 17);
    EXPECT_EQ(RegReadInteger(NotifyConfigPath, OffsetPersonalInfoValue), -1);
}

// A read-mark stored as the string "5" instead of an integer makes InitNotifyUtils throw Error
// instead of treating the value as missing.
TEST_F(NotifyUtilsTest, ReadMarkOfAnotherTypeFailsTheStartUp)
{
    UserStore().writeString(NotifyConfigPath, OffsetPersonalInfoValue, QStringLiteral("5"));
    EXPECT_THROW(InitNotifyUtils(QString(), NotifyConfigPath, 30000, false), Error);
}

// Without an endpoint-list address notification is off: nothing is loaded or waited for,
// but the read-marks are still read so that they are written back unchanged at exit.
TEST_F(NotifyUtilsTest, EmptyAddressTurnsNotificationOffAndKeepsTheReadMarks)
{
    // Unbinding first means the later SignalisLibraryBound check proves that InitNotifyUtils did
    // not bind the library; an address of only spaces counts as empty.
    UnbindSignalisLibrary();
    RegWriteInteger(NotifyConfigPath, OffsetGeneralInfoValue, 12);
    RegWriteInteger(NotifyConfigPath, OffsetPersonalInfoValue, 4);
    EXPECT_FALSE(InitNotifyUtils(QStringLiteral("  "), NotifyConfigPath, 30000, false));
    EXPECT_FALSE(SignalisLibraryBound());
    EXPECT_EQ(GlobalNotifyOffsets.general, 12);
    EXPECT_EQ(GlobalNotifyOffsets.personal, 4);

    // With notification off, posting returns nullptr or false, and ShowNewsList only has to
    // return.
    EXPECT_EQ(PostRequest(QString(), GlobalRequestDTO, GlobalNotifyOffsets), nullptr);
    EXPECT_FALSE(PostRequestAsync(QString(), GlobalRequestDTO, 0, 0, &OnNotifyCompleted));
    ShowNewsList(TTypeOfNews::tnGeneral, false, false);

    // FreeNotifyUtils writes the in-memory offsets back, so the changed values 30 and 9 are what
    // is read afterwards.
    GlobalNotifyOffsets = {30, 9};
    FreeNotifyUtils(NotifyConfigPath);
    EXPECT_EQ(RegReadInteger(NotifyConfigPath, OffsetGeneralInfoValue), 30);
    EXPECT_EQ(RegReadInteger(NotifyConfigPath, OffsetPersonalInfoValue), 9);
}

TEST_F(NotifyUtilsTest, TimerPeriodFollowsTheReply)
{
    struct Case
    {
        qint32 seconds;
        int expectedMs;
    };
    // The period is the reply's seconds times 1000, raised to at least 10 s and capped at
    // 2147483000 ms, the largest whole second that fits an int. For example 3, 0 and -20 give
    // 10000, 60 gives 60000, and 2147484 or INT_MAX give 2147483000.
    const Case cases[] = {
        {3, 10000},        {0, 10000},          {-20, 10000},        {10, 10000},
        {60, 60000},       {2147483, 2147483000}, {2147484, 2147483000}, {INT_MAX, 2147483000},
    };
    // With no reply the period is 300000 ms.
    EXPECT_EQ(NewsTimerInterval(nullptr), 300000);
    for (const Case &c : cases) {
        TResponseAPP_DTO reply;
        reply.user_data.timerInterval = c.seconds;
        EXPECT_EQ(NewsTimerInterval(&reply), c.expectedMs) << c.seconds;
    }
}

TEST_F(NotifyUtilsTest, TimerPeriodOfTheCurrentReply)
{
    EXPECT_EQ(NewsTimerInterval(), 300000);
    auto reply = std::make_unique<TResponseAPP_DTO>();
    // A reply without timerInterval gets the 10 s floor, not the 300000 ms used when there is no
    // reply.
    reply->FromJSON(QStringLiteral(R"({"user_data":{"hardNews":"x"}})")); // no timerInterval
    SetGlobalResponseAPP_DTO(std::move(reply));
    EXPECT_EQ(NewsTimerInterval(), 10000);
}

QByteArray ReplyText(int lastId)
{
    // The Cyrillic title goes through ToAnsi, so the check at the title tests that it survives the
    // ANSI round trip.
    return ToAnsi(QStringLiteral(R"({"user_data":{"timerInterval":30},"general_info":{"new_message":true,)"
                                 R"("grp":0,"last_id":%1,"last_title":"Новость"}})").arg(lastId));
}

qint32 CurrentLastId()
{
    // INT_MIN marks "no reply record", since a parsed last_id never takes that value in these
    // tests.
    qint32 id = INT_MIN;
    WithGlobalResponseAPP_DTO([&](TResponseAPP_DTO *reply) {
        if (reply != nullptr)
            id = reply->general_info.last_id;
    });
    return id;
}

TEST_F(NotifyUtilsTest, HandlerRefillsOnlyAnExistingReplyAfterASuccess)
{
    OnNotifyCompleted(true, ReplyText(5).constData(), "");
    EXPECT_EQ(CurrentLastId(), INT_MIN) << "no reply record: nothing is created";

    SetGlobalResponseAPP_DTO(std::make_unique<TResponseAPP_DTO>());
    OnNotifyCompleted(true, ReplyText(7).constData(), "");
    EXPECT_EQ(CurrentLastId(), 7);
    WithGlobalResponseAPP_DTO([](TResponseAPP_DTO *reply) {
        EXPECT_EQ(reply->general_info.last_title, QStringLiteral("Новость"));
    });

    // A failed request and a successful one with null text both leave the last stored value, 7, in
    // place.
    OnNotifyCompleted(false, ReplyText(9).constData(), "HTTP 500: Internal Server Error");
    OnNotifyCompleted(true, nullptr, "");
    EXPECT_EQ(CurrentLastId(), 7);

    FreeGlobalResponseAPP_DTO();
    OnNotifyCompleted(true, ReplyText(11).constData(), "");
    EXPECT_EQ(CurrentLastId(), INT_MIN) << "freed at shutdown: stays freed";
}

} // namespace
