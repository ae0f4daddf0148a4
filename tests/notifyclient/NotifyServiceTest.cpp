// The program's round trip: binding a private copy of libsignalis, posting the session events
// and news checks to the reference news service, refilling the current reply from the
// library's threads.
#include "AsyncCalls.h"
#include "NewsService.h"
#include "SignalisLibrary.h"

#include "core/UserStore.h"
#include "notifyclient/NotifyUtilsAPI.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>
#include <climits>
#include <gtest/gtest.h>

using namespace zxf;

namespace {

// What the program hands to every asynchronous post, plus a note for the test.
void SIGNALIS_CALL ProgramHandler(bool success, const char *reply, const char *error)
{
    // The program's handler runs before the test's recorder, so once AsyncCalls has recorded a
    // call the program's refill for it has already run.
    OnNotifyCompleted(success, reply, error);
    AsyncCalls::Handler(success, reply, error);
}

QJsonObject ReplyWithGeneralNews(int id)
{
    return QJsonObject{{QStringLiteral("general_info"),
                        QJsonArray{QJsonObject{{QStringLiteral("Id"), id},
                                               {QStringLiteral("title"), QStringLiteral("Новость")}}}}};
}

TNewsSummaryDTO CurrentGeneralInfo()
{
    // INT_MIN ids mark that no reply existed; the summary is copied only when the callback gets a
    // reply.
    TNewsSummaryDTO summary{false, INT_MIN, INT_MIN, {}};
    WithGlobalResponseAPP_DTO([&](TResponseAPP_DTO *reply) {
        if (reply != nullptr)
            summary = reply->general_info;
    });
    return summary;
}

class NotifyServiceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // Keeps requests to the local service off any proxy set in the environment.
        qputenv("NO_PROXY", "127.0.0.1");
        // Recorded calls, the stored news settings and the global reply are cleared so each test
        // starts alone.
        AsyncCalls::Instance().reset();
        UserStore().deleteKey(NotifyConfigPath);
        FreeGlobalResponseAPP_DTO();
        m_service = std::make_unique<NewsService>(m_dir.path());
        // A copy of the built library inside the temporary folder is bound instead of the built
        // file.
        const QString copy = QDir(m_dir.path()).filePath(QStringLiteral("libsignalis.so"));
        ASSERT_TRUE(QFile::copy(SignalisLibrary::BuiltFile(), copy));
        ASSERT_TRUE(BindSignalisLibrary(copy));

        GlobalRequestDTO = TRequestDTO();
        GlobalRequestDTO.reg_data.product = QStringLiteral("ZXF-QRT");
        GlobalRequestDTO.reg_data.sessionid = QStringLiteral("20240502093000123456");
        GlobalRequestDTO.reg_data.typelicense = 5;
        GlobalRequestDTO.reg_data.customer = QStringLiteral("ZXF: Окна-Сервис");
        // Every post made with GlobalRequestDTO in these tests carries this session data and event
        // unless a test changes it.
        GlobalRequestDTO.current_event = TTypeOfRequestEvent::teOpenSession;
    }

    void TearDown() override
    {
        UnbindSignalisLibrary();
        FreeGlobalResponseAPP_DTO();
        m_service.reset();
    }

    QTemporaryDir m_dir;
    std::unique_ptr<NewsService> m_service;
};

TEST_F(NotifyServiceTest, SessionFromStartToShutdown)
{
    ASSERT_TRUE(InitNotifyUtils(m_service->listUrl(), NotifyConfigPath, 10000, false));
    // With no offsets stored yet, both start at -1.
    EXPECT_EQ(GlobalNotifyOffsets.general, -1);
    EXPECT_EQ(GlobalNotifyOffsets.personal, -1);

    std::unique_ptr<TResponseAPP_DTO> reply = PostRequest(QString(), GlobalRequestDTO, GlobalNotifyOffsets);
    ASSERT_NE(reply, nullptr);
    // The synchronous reply has new general news: flag true, ids 0 to 12 and the reference
    // service's title.
    EXPECT_EQ(reply->general_info, (TNewsSummaryDTO{true, 0, 12, QStringLiteral("Новый каталог фурнитуры")}));
    EXPECT_TRUE(reply->personal_info.new_message);
    SetGlobalResponseAPP_DTO(std::move(reply));
    EXPECT_EQ(NewsTimerInterval(), 60000);

    // The offsets sent in the next post tell the service which news were already shown.
    GlobalNotifyOffsets = {12, 5}; // what the news panels showed
    ASSERT_TRUE(PostRequestAsync(QString(), GlobalRequestDTO, GlobalNotifyOffsets.general,
                                 GlobalNotifyOffsets.personal, &ProgramHandler));
    ASSERT_TRUE(AsyncCalls::Instance().waitFor(1));
    // After the asynchronous reply with general offset 12 sent, the refilled summary has the flag
    // false, with the same ids and title.
    EXPECT_EQ(CurrentGeneralInfo(), (TNewsSummaryDTO{false, 0, 12, QStringLiteral("Новый каталог фурнитуры")}));

    // Freeing the utilities stores the offsets, 12 and 5, under the config path.
    FreeNotifyUtils(NotifyConfigPath);
    EXPECT_EQ(RegReadInteger(NotifyConfigPath, OffsetGeneralInfoValue), 12);
    EXPECT_EQ(RegReadInteger(NotifyConfigPath, OffsetPersonalInfoValue), 5);
    GlobalRequestDTO.current_event = TTypeOfRequestEvent::teCloseSession;
    EXPECT_NE(PostRequest(QString(), GlobalRequestDTO, GlobalNotifyOffsets), nullptr);
    FreeGlobalResponseAPP_DTO();

    const QList<QJsonObject> posts = m_service->posts();
    // Three posts: the synchronous open, the asynchronous open and the close.
    ASSERT_EQ(posts.size(), 3);
    const auto body = [&](int i) { return posts.at(i).value(QStringLiteral("body")).toString(); };
    EXPECT_TRUE(body(0).contains(QLatin1String(R"("current_event":"teOpenSession")")));
    // The body must begin with current_event and then reg_data, in that key order.
    EXPECT_TRUE(body(1).startsWith(QLatin1String(R"({"current_event":"teOpenSession","reg_data":{)")));
    EXPECT_TRUE(body(1).contains(QStringLiteral(R"("customer":"ZXF: Окна-Сервис")")));
    EXPECT_TRUE(body(2).contains(QLatin1String(R"("current_event":"teCloseSession")")));
}

TEST_F(NotifyServiceTest, TheLaterReplyToArriveRefillsLast)
{
    // Requests whose session matches SLOW are held at "gate" and get general news 50; all others
    // get 70 at once.
    m_service->setControl({{QStringLiteral("rules"),
                            QJsonArray{QJsonObject{{QStringLiteral("match"), QStringLiteral("SLOW")},
                                                   {QStringLiteral("hold"), QStringLiteral("gate")},
                                                   {QStringLiteral("reply"), ReplyWithGeneralNews(50)}},
                                       QJsonObject{{QStringLiteral("reply"), ReplyWithGeneralNews(70)}}}}});
    ASSERT_TRUE(InitNotifyUtils(m_service->listUrl(), NotifyConfigPath, 10000, false));
    SetGlobalResponseAPP_DTO(std::make_unique<TResponseAPP_DTO>());

    TRequestDTO slow = GlobalRequestDTO;
    slow.reg_data.sessionid = QStringLiteral("SLOW");
    ASSERT_TRUE(PostRequestAsync(QString(), slow, -1, -1, &ProgramHandler));
    ASSERT_TRUE(PostRequestAsync(QString(), GlobalRequestDTO, -1, -1, &ProgramHandler));
    // The second post, not held, finishes first and fills id 70.
    ASSERT_TRUE(AsyncCalls::Instance().waitFor(1));
    EXPECT_EQ(CurrentGeneralInfo().last_id, 70);
    m_service->release(QStringLiteral("gate"));
    ASSERT_TRUE(AsyncCalls::Instance().waitFor(2));
    // The held reply arrives last and refills with 50, so the later arrival wins, not the later
    // post.
    EXPECT_EQ(CurrentGeneralInfo().last_id, 50);
}

// Shutdown frees the reply while news checks are still running: the handlers that arrive
// afterwards must leave it freed. Run under the address and thread sanitizers too
// (scripts/run-sanitizers).
TEST_F(NotifyServiceTest, PostsInFlightWhileTheProgramFreesItsReply)
{
    // Fewer held posts than the library has worker threads, so the others can finish.
    constexpr int Released = 24;
    // 24 + 4 = 28 posts in total; the first four carry the held session.
    constexpr int Held = 4;
    m_service->setControl({{QStringLiteral("rules"),
                            QJsonArray{QJsonObject{{QStringLiteral("match"), QStringLiteral("HELD")},
                                                   {QStringLiteral("hold"), QStringLiteral("gate")}}}}});
    ASSERT_TRUE(InitNotifyUtils(m_service->listUrl(), NotifyConfigPath, 10000, false));
    SetGlobalResponseAPP_DTO(std::make_unique<TResponseAPP_DTO>());

    TRequestDTO held = GlobalRequestDTO;
    held.reg_data.sessionid = QStringLiteral("HELD");
    for (int i = 0; i < Released + Held; ++i) {
        const TRequestDTO &request = i < Held ? held : GlobalRequestDTO;
        // Each post passes i as both offsets.
        ASSERT_TRUE(PostRequestAsync(QString(), request, i, i, &ProgramHandler));
    }
    // Meanwhile the user-interface thread keeps reading the reply, as the news panels do.
    int reads = 0;
    // Loops until every released post has been recorded, reading the reply and the timer interval
    // while the handlers write.
    while (AsyncCalls::Instance().calls().size() < Released) {
        WithGlobalResponseAPP_DTO([&](TResponseAPP_DTO *reply) {
            if (reply != nullptr && !reply->general_info.last_title.isEmpty())
                ++reads;
        });
        NewsTimerInterval();
    }
    // The reply is freed while the four held posts are still waiting at the gate.
    FreeGlobalResponseAPP_DTO();
    m_service->release(QStringLiteral("gate"));
    ASSERT_TRUE(AsyncCalls::Instance().waitFor(Released + Held));
    // Handlers arriving after the free leave the reply freed, so the summary keeps its INT_MIN
    // ids.
    EXPECT_EQ(CurrentGeneralInfo().last_id, INT_MIN);
    for (const AsyncCalls::Call &call : AsyncCalls::Instance().calls())
        EXPECT_TRUE(call.success) << call.error.constData();
}

} // namespace
