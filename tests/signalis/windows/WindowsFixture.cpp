/*
 * Sets up each windows test with a fresh news service in a temporary directory and a TSignalis
 * instance reading that service's list URL, with its config key cleared first. Teardown runs in
 * reverse order: windows are hidden, then the instance goes, then the service. receive makes the
 * service answer with a chosen reply and then has the instance post an open-session request so it
 * takes that reply. postedBodies reads back what the service recorded, and Item and ReplyWith
 * build the reply JSON these tests feed in.
 */
#include "WindowsFixture.h"

#include "core/UserStore.h"

#include <QApplication>
#include <QWidget>
#include <QJsonDocument>

const QString WindowsTest::ConfigPath = QStringLiteral("\\SoftWare\\Brenmar\\Zorvex\\Zavuvudiz380\\DBConfig\\QRT");

void WindowsTest::SetUp()
{
    // An ASSERT here stops the test before any member that needs the directory is built.
    ASSERT_TRUE(m_dir.isValid());
    // Requests to the local service must not go through a proxy taken from the environment; both
    // spellings are set because either one may be read.
    qputenv("NO_PROXY", "127.0.0.1");
    qputenv("no_proxy", "127.0.0.1");
    // The user store is shared by all tests in one binary, so the key is deleted to keep settings
    // from an earlier test out of this one.
    zxf::UserStore().deleteKey(ConfigPath);
    m_service = std::make_unique<NewsService>(m_dir.path());
    m_signalis = std::make_shared<zxf::TSignalis>(m_service->listUrl(), 10000, false);
    m_signalis->SetConfigPath(ConfigPath);
}

void WindowsTest::TearDown()
{
    // Windows a test left open would otherwise stay visible into the next test.
    for (QWidget *window : QApplication::topLevelWidgets())
        window->hide();
    m_signalis.reset(); // stops the instance's workers before the service goes
    m_service.reset();
}

void WindowsTest::receive(const QJsonObject &reply)
{
    // The reply is set first so that the session post below is answered with it.
    m_service->setControl({{QStringLiteral("reply"), reply}});
    zxf::TRequestDTO session;
    session.current_event = zxf::TTypeOfRequestEvent::teOpenSession;
    session.reg_data.sessionid = QStringLiteral("20240502093000123456");
    session.reg_data.currentversion = QStringLiteral("3.81.5.400");
    session.reg_data.customer = QStringLiteral("ZXF: Окна-Сервис");
    // An ASSERT in a void helper returns only from receive, so the calling test goes on running
    // after a failed post.
    ASSERT_TRUE(m_signalis->ExecutePost(QString(), std::make_shared<const zxf::TRequestDTO>(session), {-1, -1}));
}

QList<QJsonObject> WindowsTest::postedBodies(const QString &path) const
{
    QList<QJsonObject> bodies;
    for (const QJsonObject &post : m_service->posts()) {
        if (post.value(QStringLiteral("path")).toString() == path)
            bodies << QJsonDocument::fromJson(post.value(QStringLiteral("body")).toString().toUtf8()).object();
    }
    return bodies;
}

QJsonObject Item(int id, int grp, const QString &text, const QString &url)
{
    return {{QStringLiteral("Id"), id},
            {QStringLiteral("grp"), grp},
            {QStringLiteral("title"), QStringLiteral("Новость %1").arg(id)},
            {QStringLiteral("text"), text},
            {QStringLiteral("url"), url},
            {QStringLiteral("createAt"), QStringLiteral("2024-05-02T09:%1:00.000Z").arg(id % 60, 2, 10, QLatin1Char('0'))}};
}

QJsonObject ReplyWith(const QString &kind, const QJsonArray &items)
{
    // Builds an object with the single key kind, mapped to the array; for example, ReplyWith("x",
    // {Item(1)}) gives {"x": [ ... ]}.
    return {{kind, items}};
}
