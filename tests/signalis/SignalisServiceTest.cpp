// The library's exports as the program calls them: a private copy of libsignalis loaded with
// the platform loader, talking to the reference news service over HTTP and HTTPS.
#include "AsyncCalls.h"
#include "ChildProcess.h"
#include "NewsService.h"
#include "SignalisLibrary.h"

#include "signalis/AnsiText.h"
#include "signalis/RequestDTO.h"
#include "signalis/ResponseAPP_DTO.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zxf;

namespace {

const QString Customer = QStringLiteral("ZXF: ООО «Рамы и створки»");

// Builds an open-session request the way the program sends it: RequestToJSON's template converted
// to ANSI bytes by ToAnsi. Tests pass their own session ids so that service rules can match a
// single post or tell posts apart.
QByteArray ProgramRequest(const QString &sessionId = QStringLiteral("20240502093000123456"))
{
    TRequestDTO r;
    r.current_event = TTypeOfRequestEvent::teOpenSession;
    r.reg_data.sessionid = sessionId;
    r.reg_data.typelicense = 5;
    r.reg_data.product = QStringLiteral("ZXF-QRT");
    r.reg_data.currentversion = QStringLiteral("3.81.5.400");
    r.reg_data.customer = Customer;
    r.reg_data.contact = QStringLiteral("г. Минск, ул. Садовая, 7");
    return ToAnsi(r.RequestToJSON());
}

// Reads the library's condensed reply from ANSI bytes, converting them back with FromAnsi before
// FromJSON.
TResponseAPP_DTO Condensed(const QByteArray &ansiText)
{
    TResponseAPP_DTO reply;
    reply.FromJSON(FromAnsi(ansiText.constData(), ansiText.size()));
    return reply;
}

// A service reply whose general news is one item carrying the given id, so the condensed last_id
// shows which reply became current.
QJsonObject ReplyWithGeneralNews(int id)
{
    return QJsonObject{
        {QStringLiteral("user_data"), QJsonObject{{QStringLiteral("timerInterval"), 30}}},
        {QStringLiteral("general_info"),
         QJsonArray{QJsonObject{{QStringLiteral("Id"), id},
                                {QStringLiteral("title"), QStringLiteral("Новость %1").arg(id)}}}}};
}

// Rule and Rules build the service's control object: an array under rules, each rule an object of
// members such as mode, delay, match, hold and reply.
QJsonObject Rule(std::initializer_list<QPair<QString, QJsonValue>> members)
{
    return QJsonObject(members);
}

QJsonObject Rules(const QJsonArray &rules) { return {{QStringLiteral("rules"), rules}}; }

class SignalisServiceTest : public ::testing::Test
{
protected:
    // Each test starts with an empty handler log, a fresh service and a private library copy in
    // its own temporary directory. Both spellings of the proxy variable are set so the local
    // service is reached directly whichever one is consulted.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        qputenv("NO_PROXY", "127.0.0.1");
        qputenv("no_proxy", "127.0.0.1");
        AsyncCalls::Instance().reset();
        m_service = std::make_unique<NewsService>(m_dir.path());
        m_library = std::make_unique<SignalisLibrary>(m_dir.path());
    }

    void TearDown() override
    {
        m_library.reset(); // stops the library's workers before the service goes
        m_service.reset();
    }

    // The log lies beside the library file under the same base name with .log, so the default name
    // points to libsignalis.log.
    QString logFile(const QString &baseName = QStringLiteral("libsignalis")) const
    {
        return QDir(m_dir.path()).filePath(baseName + QLatin1String(".log"));
    }

    QTemporaryDir m_dir;
    std::unique_ptr<NewsService> m_service;
    std::unique_ptr<SignalisLibrary> m_library;
};

// The fixture's library is dropped so that each case loads its own copy in a separate directory.
// init succeeds only for the list modes ok and capitals. When it fails, both posts fail without
// reaching the service; when it succeeds, both go to /api/licensecontrol, giving exactly two new
// posts.
TEST_F(SignalisServiceTest, StartUpDependsOnTheEndpointList)
{
    struct Case
    {
        const char *list;
        bool starts;
    };
    const Case cases[] = {{"ok", true},     {"capitals", true}, {"empty", false},
                          {"broken", false}, {"null", false},    {"error", false}};
    m_library.reset();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.list);
        m_service->setControl({{QStringLiteral("list"), QLatin1String(c.list)}});
        // Posts are counted from this point because earlier cases have already posted to the same
        // service.
        const int postsBefore = m_service->posts().size();
        const QString caseDir = QDir(m_dir.path()).filePath(QLatin1String(c.list));
        ASSERT_TRUE(QDir().mkpath(caseDir));
        SignalisLibrary library(caseDir);
        EXPECT_EQ(library.init(m_service->listUrl()), c.starts);

        const QByteArray reply = library.post({}, ProgramRequest());
        // The handler log is cleared before the asynchronous post, so waitFor(1) counts only this
        // case's call.
        AsyncCalls::Instance().reset();
        const bool started = library.postAsync({}, ProgramRequest(), &AsyncCalls::Handler);
        EXPECT_EQ(!reply.isEmpty(), c.starts);
        EXPECT_EQ(started, c.starts);
        if (started) {
            ASSERT_TRUE(AsyncCalls::Instance().waitFor(1));
        }
        const QList<QJsonObject> posts = m_service->posts().mid(postsBefore);
        ASSERT_EQ(posts.size(), c.starts ? 2 : 0);
        for (const QJsonObject &post : posts)
            EXPECT_EQ(post.value(QStringLiteral("path")).toString(), QStringLiteral("/api/licensecontrol"));
    }
}

// Without an instance every export still returns: the posts give empty bytes or false,
// FreeSignalis can be called twice, and the window calls return without any handler call.
TEST_F(SignalisServiceTest, UnreachableListLeavesTheLibraryWithoutInstance)
{
    const QString url = m_service->listUrl();
    m_service->stop();
    EXPECT_FALSE(m_library->init(url));
    EXPECT_EQ(m_library->post({}, ProgramRequest()), QByteArray());
    EXPECT_FALSE(m_library->postAsync({}, ProgramRequest(), &AsyncCalls::Handler));
    m_library->FreeSignalis();
    m_library->FreeSignalis();
    m_library->ShowNewsList(0, false, false);
    m_library->ShowUpdate();
    EXPECT_TRUE(AsyncCalls::Instance().calls().isEmpty());
}

// A later init returns false whether its URL is unreachable or the same as before. The repeated
// list URL causes no second request, so the service sees one list request and one post.
TEST_F(SignalisServiceTest, SecondInitKeepsTheFirstInstance)
{
    ASSERT_TRUE(m_library->init(m_service->listUrl()));
    EXPECT_FALSE(m_library->init(QStringLiteral("http://127.0.0.1:1/urllist.host.json")));
    EXPECT_FALSE(m_library->init(m_service->listUrl()));
    EXPECT_FALSE(m_library->post({}, ProgramRequest()).isEmpty());
    EXPECT_EQ(m_service->requests().size(), 2); // one list request, one post
}

// Passing 11 and -1 as the third argument makes both summaries report new_message. The
// asynchronous test below passes 12 and 5, the ids the service holds, and gets false for both.
TEST_F(SignalisServiceTest, SynchronousPostSendsTheLibraryFormAndReturnsTheCondensedReply)
{
    ASSERT_TRUE(m_library->init(m_service->listUrl()));
    const QByteArray reply = m_library->post({}, ProgramRequest(), {11, -1});

    const TResponseAPP_DTO condensed = Condensed(reply);
    EXPECT_EQ(condensed.user_data.timerInterval, 60);
    EXPECT_EQ(condensed.update_info.Id, 3);
    EXPECT_EQ(condensed.update_info.version, QStringLiteral("3.81.6.0"));
    EXPECT_EQ(condensed.general_info, (TNewsSummaryDTO{true, 0, 12, QStringLiteral("Новый каталог фурнитуры")}));
    EXPECT_EQ(condensed.personal_info, (TNewsSummaryDTO{true, 1, 5, QStringLiteral("Продление лицензии")}));

    const QJsonObject post = m_service->posts().value(0);
    EXPECT_EQ(post.value(QStringLiteral("path")).toString(), QStringLiteral("/api/licensecontrol"));
    EXPECT_EQ(post.value(QStringLiteral("content_type")).toString(), QStringLiteral("application/json"));
    const QString body = post.value(QStringLiteral("body")).toString();
    EXPECT_TRUE(body.startsWith(QLatin1String(R"({"reg_data":{"sessionid":"20240502093000123456",)")));
    EXPECT_TRUE(body.contains(QLatin1String(R"("current_event":"teOpenSession","feedback":{"typefeedback":"tfNone","email":"")")));
    EXPECT_TRUE(body.contains(QLatin1String(R"("customer":"ZXF: \u041E\u041E\u041E \u00AB)")));
    EXPECT_EQ(body, QString::fromLatin1(body.toLatin1())) << "plain ASCII expected";
    const QJsonObject sent = QJsonDocument::fromJson(body.toUtf8()).object();
    EXPECT_EQ(sent.value(QStringLiteral("reg_data")).toObject().value(QStringLiteral("customer")).toString(), Customer);
}

// Unlike the synchronous post, the asynchronous post sends the program's text unchanged. Its
// handler runs on a thread other than the test's, with success true and an empty error text.
TEST_F(SignalisServiceTest, AsynchronousPostSendsTheProgramTextAndCallsTheHandlerOnAWorker)
{
    ASSERT_TRUE(m_library->init(m_service->listUrl()));
    const QByteArray request = ProgramRequest();
    ASSERT_TRUE(m_library->postAsync({}, request, &AsyncCalls::Handler, {12, 5}));
    ASSERT_TRUE(AsyncCalls::Instance().waitFor(1));

    const AsyncCalls::Call call = AsyncCalls::Instance().calls().at(0);
    EXPECT_TRUE(call.success);
    EXPECT_EQ(call.error, QByteArray());
    EXPECT_NE(call.thread, std::this_thread::get_id());
    const TResponseAPP_DTO condensed = Condensed(call.reply);
    EXPECT_EQ(condensed.general_info, (TNewsSummaryDTO{false, 0, 12, QStringLiteral("Новый каталог фурнитуры")}));
    EXPECT_FALSE(condensed.personal_info.new_message);

    const QJsonObject post = m_service->posts().value(0);
    EXPECT_EQ(post.value(QStringLiteral("body")).toString(), FromAnsi(request.constData(), request.size()));
    EXPECT_EQ(post.value(QStringLiteral("content_type")).toString(), QStringLiteral("application/json"));
}

// A null name selects licensecontrol, and so does a name passed with 0 as the second argument.
// Other names are appended to the base path as given, keeping their letter case and slashes.
TEST_F(SignalisServiceTest, EndpointNamesSelectThePath)
{
    ASSERT_TRUE(m_library->init(m_service->listUrl()));
    const QByteArray request = ProgramRequest();
    m_library->NotifyExecutePost(nullptr, 0, request.constData(), request.size(), {-1, -1});
    m_library->NotifyExecutePost("sendmessage", 0, request.constData(), request.size(), {-1, -1});
    const QByteArray names[] = {"sendmessage", "SendMessage", "news/check"};
    for (const QByteArray &name : names)
        m_library->post(name, request);

    QStringList paths;
    for (const QJsonObject &post : m_service->posts())
        paths << post.value(QStringLiteral("path")).toString();
    EXPECT_EQ(paths, (QStringList{QStringLiteral("/api/licensecontrol"), QStringLiteral("/api/licensecontrol"),
                                  QStringLiteral("/api/sendmessage"), QStringLiteral("/api/SendMessage"),
                                  QStringLiteral("/api/news/check")}));
}

// The path is the base URL, a slash and the name, with nothing trimmed, so a base ending in /
// yields two slashes.
TEST_F(SignalisServiceTest, BaseEndingInASlashGivesTwoSlashes)
{
    m_service->setControl({{QStringLiteral("baseurl_suffix"), QStringLiteral("/")}});
    ASSERT_TRUE(m_library->init(m_service->listUrl()));
    m_library->post({}, ProgramRequest());
    EXPECT_EQ(m_service->posts().value(0).value(QStringLiteral("path")).toString(),
              QStringLiteral("/api//licensecontrol"));
}

// In every failure mode the synchronous post returns empty bytes, and the asynchronous handler
// gets success false and no reply. An HTTP error and an empty 200 answer are reported as status
// and reason; a body that does not parse carries the reader's message instead.
TEST_F(SignalisServiceTest, FailedRepliesGiveEmptyTextAndTellTheHandler)
{
    struct Case
    {
        const char *mode;
        const char *error; // expected error text; nullptr: the reader's own message
    };
    const Case cases[] = {{"error", "HTTP 500: Internal Server Error"},
                          {"empty", "HTTP 200: OK"},
                          {"broken", nullptr}};
    ASSERT_TRUE(m_library->init(m_service->listUrl()));
    // handled is the running total of handler calls, because the log is not cleared between cases.
    int handled = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mode);
        m_service->setControl(Rules({Rule({{QStringLiteral("mode"), QLatin1String(c.mode)}})}));
        EXPECT_EQ(m_library->post({}, ProgramRequest()), QByteArray());
        ASSERT_TRUE(m_library->postAsync({}, ProgramRequest(), &AsyncCalls::Handler));
        ASSERT_TRUE(AsyncCalls::Instance().waitFor(++handled));
        const AsyncCalls::Call call = AsyncCalls::Instance().calls().last();
        EXPECT_FALSE(call.success);
        EXPECT_EQ(call.reply, QByteArray());
        if (c.error != nullptr) {
            EXPECT_EQ(call.error, QByteArray(c.error));
        } else {
            EXPECT_FALSE(call.error.isEmpty());
            EXPECT_FALSE(call.error.startsWith("HTTP"));
        }
    }
}

// The request text is parsed before anything is sent. Text that is not a JSON object, is empty, or
// has a member of the wrong kind fails both posts, and nothing reaches the service.
TEST_F(SignalisServiceTest, RequestTextThatIsNotAnObjectIsRefused)
{
    ASSERT_TRUE(m_library->init(m_service->listUrl()));
    const QByteArray texts[] = {"not json", "[1,2]", "", "{\"reg_data\":5}"};
    for (const QByteArray &text : texts) {
        EXPECT_EQ(m_library->post({}, text), QByteArray()) << text.constData();
        EXPECT_FALSE(m_library->postAsync({}, text, &AsyncCalls::Handler)) << text.constData();
    }
    EXPECT_TRUE(m_service->posts().isEmpty());
}

TEST_F(SignalisServiceTest, SynchronousPostGivesUpAfterTheInstanceTimeout)
{
    // With 500 given to init and a service delay of 5, the post gives up and returns empty bytes.
    ASSERT_TRUE(m_library->init(m_service->listUrl(), 500));
    m_service->setControl(Rules({Rule({{QStringLiteral("delay"), 5}})}));
    EXPECT_EQ(m_library->post({}, ProgramRequest()), QByteArray());
}

// A failed post leaves the current condensed reply alone; an asynchronous post that gets no
// answer at all hands that earlier reply to its handler.
TEST_F(SignalisServiceTest, FailuresKeepTheEarlierReply)
{
    ASSERT_TRUE(m_library->init(m_service->listUrl()));
    ASSERT_FALSE(m_library->post({}, ProgramRequest()).isEmpty());
    m_service->setControl(Rules({Rule({{QStringLiteral("mode"), QStringLiteral("error")}})}));
    EXPECT_EQ(m_library->post({}, ProgramRequest()), QByteArray());
    // Once the service has stopped, the asynchronous post gets no answer at all, and its handler
    // receives the reply from the first post, whose general last_id is 12.
    m_service->stop();

    ASSERT_TRUE(m_library->postAsync({}, ProgramRequest(), &AsyncCalls::Handler));
    ASSERT_TRUE(AsyncCalls::Instance().waitFor(1));
    const AsyncCalls::Call call = AsyncCalls::Instance().calls().at(0);
    EXPECT_FALSE(call.success);
    EXPECT_FALSE(call.error.isEmpty());
    EXPECT_EQ(Condensed(call.reply).general_info.last_id, 12);
}

TEST_F(SignalisServiceTest, TheLastReplyToArriveWins)
{
    // The first rule holds posts that match SLOW until gate is released and answers them with id
    // 50; every other post gets id 70. The synchronous post is answered first with 70, and then
    // the released slow post arrives, making 50 current.
    m_service->setControl(Rules(
        {Rule({{QStringLiteral("match"), QStringLiteral("SLOW")},
               {QStringLiteral("hold"), QStringLiteral("gate")},
               {QStringLiteral("reply"), ReplyWithGeneralNews(50)}}),
         Rule({{QStringLiteral("reply"), ReplyWithGeneralNews(70)}})}));
    ASSERT_TRUE(m_library->init(m_service->listUrl()));

    ASSERT_TRUE(m_library->postAsync({}, ProgramRequest(QStringLiteral("SLOW")), &AsyncCalls::Handler));
    EXPECT_EQ(Condensed(m_library->post({}, ProgramRequest())).general_info.last_id, 70);
    m_service->release(QStringLiteral("gate"));
    ASSERT_TRUE(AsyncCalls::Instance().waitFor(1));
    EXPECT_EQ(Condensed(AsyncCalls::Instance().calls().at(0).reply).general_info.last_id, 50);

    // With no answer at all the handler gets the current reply: the one that arrived last.
    m_service->stop();
    ASSERT_TRUE(m_library->postAsync({}, ProgramRequest(), &AsyncCalls::Handler));
    ASSERT_TRUE(AsyncCalls::Instance().waitFor(2));
    EXPECT_EQ(Condensed(AsyncCalls::Instance().calls().at(1).reply).general_info.last_id, 50);
}

TEST_F(SignalisServiceTest, ManyPostsInFlightAllComplete)
{
    ASSERT_TRUE(m_library->init(m_service->listUrl()));
    // Twenty-four asynchronous posts, each delayed 0.2 by the service, are in flight alongside
    // synchronous posts at i = 0, 6, 12 and 18. Every one must end with success.
    m_service->setControl(Rules({Rule({{QStringLiteral("delay"), 0.2}})}));
    constexpr int Posts = 24;
    for (int i = 0; i < Posts; ++i) {
        ASSERT_TRUE(m_library->postAsync({}, ProgramRequest(QString::number(i)), &AsyncCalls::Handler, {i, i}));
        if (i % 6 == 0) {
            EXPECT_FALSE(m_library->post({}, ProgramRequest()).isEmpty());
        }
    }
    ASSERT_TRUE(AsyncCalls::Instance().waitFor(Posts));
    for (const AsyncCalls::Call &call : AsyncCalls::Instance().calls())
        EXPECT_TRUE(call.success) << call.error.constData();
}

// Unloading the library stops its running posts: no handler is called into the program
// once the library is gone.
TEST_F(SignalisServiceTest, UnloadingStopsPostsInFlight)
{
    // The hold named never is never released, so all twelve posts are still pending when unload
    // runs. unload must return true and leave the handler log empty.
    m_service->setControl(Rules({Rule({{QStringLiteral("hold"), QStringLiteral("never")}})}));
    ASSERT_TRUE(m_library->init(m_service->listUrl()));
    for (int i = 0; i < 12; ++i)
        ASSERT_TRUE(m_library->postAsync({}, ProgramRequest(), &AsyncCalls::Handler));
    EXPECT_TRUE(m_library->unload());
    EXPECT_TRUE(AsyncCalls::Instance().calls().isEmpty());
}

TEST_F(SignalisServiceTest, LogLiesBesideTheLibraryFileAndBearsItsName)
{
    // With logging on, a library file named libnotify-other.so logs to libnotify-other.log. Each
    // line is a timestamp, a dash and a message, ended by CR LF. Two posts, the second with a
    // broken reply, give seven messages: init, the loaded endpoints, POST and HTTP status for each
    // post, and the reader's exception.
    m_library.reset();
    SignalisLibrary library(m_dir.path(), QStringLiteral("libnotify-other.so"));
    ASSERT_TRUE(library.init(m_service->listUrl(), 10000, true));
    library.post({}, ProgramRequest());
    m_service->setControl(Rules({Rule({{QStringLiteral("mode"), QStringLiteral("broken")}})}));
    library.post({}, ProgramRequest());
    library.unload();

    QFile file(logFile(QStringLiteral("libnotify-other")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The log is written in the ANSI code page, so it is read back with FromAnsi.
    const QString log = FromAnsi(file.readAll().constData(), file.size());
    ASSERT_TRUE(log.endsWith(QLatin1String("\r\n")));
    QStringList lines = log.split(QStringLiteral("\r\n"));
    // The text ends with CR LF, so the split leaves an empty last item.
    lines.removeLast();
    const QRegularExpression line(QStringLiteral(R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} - (.*)$)"));
    QStringList messages;
    for (const QString &text : lines) {
        const auto match = line.match(text);
        ASSERT_TRUE(match.hasMatch()) << text.toStdString();
        messages << match.captured(1);
    }
    const QString post = QLatin1String("POST ") + m_service->baseUrl() + QLatin1String("/licensecontrol");
    ASSERT_EQ(messages.size(), 7) << log.toStdString();
    EXPECT_EQ(messages.at(0), QLatin1String("Init Signalis with base URL: ") + m_service->listUrl());
    EXPECT_EQ(messages.at(1), QLatin1String("Loaded API endpoints. baseurl=") + m_service->baseUrl());
    EXPECT_EQ(messages.at(2), post);
    EXPECT_EQ(messages.at(3), QStringLiteral("HTTP 200 - OK"));
    EXPECT_EQ(messages.at(4), post);
    EXPECT_EQ(messages.at(5), QStringLiteral("HTTP 200 - OK"));
    EXPECT_TRUE(messages.at(6).startsWith(QLatin1String("EXCEPTION: EJsonReadError - "))) << messages.at(6).toStdString();
}

// This test program has no QApplication: the window calls show nothing, do not crash, and say
// why in the log.
TEST_F(SignalisServiceTest, WindowCallsInAHostWithoutWidgetsLogWhyNothingIsShown)
{
    ASSERT_TRUE(m_library->init(m_service->listUrl(), 10000, true));
    ASSERT_FALSE(m_library->post({}, ProgramRequest()).isEmpty());
    m_library->ShowNewsList(0, false, false);
    m_library->ShowNewsList(1, true, true);
    m_library->ShowUpdate();
    m_library->FreeSignalis();
    m_library->unload();

    QFile file(logFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString log = QString::fromLatin1(file.readAll());
    // Each of the three window calls logs this message once; reading with fromLatin1 is enough
    // because the message is ASCII.
    EXPECT_EQ(log.count(QStringLiteral("The host has no QApplication: the library's windows cannot be shown")), 3)
        << log.toStdString();
}

// The library's binary interface is its six calls: nothing else it is built from (Qt's
// widgets, the program's core) is exported as a function.
TEST(SignalisExportsTest, OnlyTheSixCallsAreExportedFunctions)
{
    QTemporaryDir dir;
    const QString listing = QDir(dir.path()).filePath(QStringLiteral("symbols.txt"));
    ChildProcess nm;
    // nm runs through sh so that its listing can be redirected to a file, with $0 and $1 taking
    // the library path and the listing path. -D --defined-only lists only the dynamic symbols the
    // library defines.
    ASSERT_TRUE(nm.start(QStringLiteral("sh"), {QStringLiteral("-c"),
                                                QStringLiteral("nm -D --defined-only \"$0\" > \"$1\""),
                                                SignalisLibrary::BuiltFile(), listing}));
    ASSERT_EQ(nm.waitForExit(30000), 0);
    QFile file(listing);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QStringList functions;
    for (const QByteArray &line : file.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        // A function line has three fields, address, type and name. T marks a text symbol and W a
        // weak one; other types, such as data, are skipped.
        if (fields.size() == 3 && (fields.at(1) == "T" || fields.at(1) == "W"))
            functions << QString::fromLatin1(fields.at(2));
    }
    functions.sort();
    EXPECT_EQ(functions, (QStringList{QStringLiteral("_FreeSignalis"), QStringLiteral("_InitSignalis"),
                                      QStringLiteral("_NotifyExecutePost"), QStringLiteral("_NotifyExecutePost_Async"),
                                      QStringLiteral("_ShowDllNewsListFormModal"),
                                      QStringLiteral("_ShowDllUpdateFormModal")}));
}

TEST_F(SignalisServiceTest, WithLoggingOffNoLogIsWrittenEvenOnErrors)
{
    // With logging off, even a failed init and a post of invalid text leave no log file behind.
    const QString url = m_service->listUrl();
    m_service->stop();
    EXPECT_FALSE(m_library->init(url, 10000, false));
    m_library->post({}, "broken");
    m_library->unload();
    EXPECT_FALSE(QFile::exists(logFile()));
}

// The service serves HTTPS with a test certificate. Each test loads its own library after deciding
// whether SIGNALIS_CA_BUNDLE is set, and TearDown unsets the variable so it cannot leak into later
// tests.
class SignalisHttpsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        qputenv("NO_PROXY", "127.0.0.1");
        AsyncCalls::Instance().reset();
        m_service = std::make_unique<NewsService>(m_dir.path(), NewsService::Scheme::Https);
    }
    void TearDown() override
    {
        qunsetenv("SIGNALIS_CA_BUNDLE");
        m_service.reset();
    }

    QTemporaryDir m_dir;
    std::unique_ptr<NewsService> m_service;
};

TEST_F(SignalisHttpsTest, TrustedTestCertificateCarriesBothPosts)
{
    // The bundle points at the service's certificate before the library loads, so the list request
    // and both posts go through.
    qputenv("SIGNALIS_CA_BUNDLE", m_service->certificateFile().toUtf8());
    SignalisLibrary library(m_dir.path());
    ASSERT_TRUE(library.init(m_service->listUrl()));
    EXPECT_EQ(Condensed(library.post({}, ProgramRequest())).general_info.last_id, 12);
    ASSERT_TRUE(library.postAsync({}, ProgramRequest(), &AsyncCalls::Handler));
    ASSERT_TRUE(AsyncCalls::Instance().waitFor(1));
    EXPECT_TRUE(AsyncCalls::Instance().calls().at(0).success);
}

TEST_F(SignalisHttpsTest, UnknownCertificateIsRefused)
{
    // Without the bundle the certificate is not trusted: init returns false and the service
    // records no request.
    SignalisLibrary library(m_dir.path());
    EXPECT_FALSE(library.init(m_service->listUrl()));
    EXPECT_TRUE(m_service->requests().isEmpty());
}

} // namespace
