// The window calls of the library as the program makes them: a private copy of libsignalis
// loaded into this application, its news window kept between calls and freed by
// _FreeSignalis or by unloading, the update offer shown modally with its view event.
#include "ModalAnswers.h"
#include "NewsService.h"
#include "SignalisLibrary.h"

#include "core/UserStore.h"
#include "signalis/AnsiText.h"
#include "signalis/RequestDTO.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest/QTest>
#include <gtest/gtest.h>

using namespace zxf;

namespace {

// The settings key the library keeps its values under; SetUp clears it and the update test reads
// the declined version from it.
const QString ConfigPath = QStringLiteral("\\SoftWare\\Brenmar\\Zorvex\\Zavuvudiz380\\DBConfig\\QRT");

QByteArray SessionRequest()
{
    TRequestDTO request;
    request.current_event = TTypeOfRequestEvent::teOpenSession;
    request.reg_data.sessionid = QStringLiteral("20240502093000123456");
    request.reg_data.currentversion = QStringLiteral("3.81.5.400");
    // ToAnsi turns the JSON into the code-page bytes the exports expect.
    return ToAnsi(request.RequestToJSON());
}

// Every window of that object name, shown or hidden.
QList<QWidget *> Windows(const char *objectName)
{
    // Hidden windows count too, so a closed but kept window is still found.
    QList<QWidget *> found;
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (widget->objectName() == QLatin1String(objectName))
            found << widget;
    return found;
}

class ExportedWindowsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // Keeps the library's requests to the local service away from any proxy set in the
        // environment.
        qputenv("NO_PROXY", "127.0.0.1");
        // Clears what an earlier test stored, such as a declined version.
        UserStore().deleteKey(ConfigPath);
        m_service = std::make_unique<NewsService>(m_dir.path());
        m_library = std::make_unique<SignalisLibrary>(m_dir.path());
        ASSERT_TRUE(m_library->init(m_service->listUrl()));
        // Each test starts with an opened session, which is also the first post the service
        // records.
        ASSERT_FALSE(m_library->post({}, SessionRequest()).isEmpty());
    }
    void TearDown() override
    {
        m_library.reset();
        m_service.reset();
    }
    QStringList postedEvents() const
    {
        QStringList events;
        // The service records the body as a string, so it is parsed again to reach current_event.
        for (const QJsonObject &post : m_service->posts())
            events << QJsonDocument::fromJson(post.value(QStringLiteral("body")).toString().toUtf8())
                          .object()
                          .value(QStringLiteral("current_event"))
                          .toString();
        return events;
    }
    // Shows the update offer; answer runs on it when it opens. False when it did not open.
    bool showUpdate(const std::function<void(QWidget *)> &answer)
    {
        bool shown = false;
        // ShowUpdate() blocks in the modal loop, which still fires this timer; it polls every 10
        // ms for the offer, stops itself before answering so answer runs once, and if no offer
        // ever opens the call returns with shown still false.
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            if (modal == nullptr || !modal->inherits("zxf::TUpdateInfoDlg"))
                return;
            watch.stop();
            shown = true;
            answer(modal);
        });
        watch.start(10);
        m_library->ShowUpdate();
        return shown;
    }

    QTemporaryDir m_dir;
    std::unique_ptr<NewsService> m_service;
    std::unique_ptr<SignalisLibrary> m_library;
};

TEST_F(ExportedWindowsTest, NewsWindowIsKeptBetweenCallsAndFreedByFreeSignalis)
{
    m_library->ShowNewsList(0, false, false);
    QWidget *window = TopLevelWindow(QStringLiteral("TNewsListDlg"));
    ASSERT_NE(window, nullptr) << "shown, and the call has returned";
    EXPECT_FALSE(window->isModal());
    EXPECT_EQ(window->findChild<QLabel *>(QStringLiteral("LabelHeader_0"))->text(),
              QStringLiteral("Новость № 12 от 2024-05-02 09:30"));

    m_library->ShowNewsList(1, false, false);
    EXPECT_EQ(TopLevelWindow(QStringLiteral("TNewsListDlg")), window) << "the same window, refilled";
    EXPECT_EQ(window->findChild<QLabel *>(QStringLiteral("LabelHeader_0"))->text(),
              QStringLiteral("Новость № 5 от 2024-05-01 08:00"));
    ASSERT_TRUE(window->close());
    EXPECT_EQ(Windows("TNewsListDlg").size(), 1) << "closing only hides it";

    m_library->ShowNewsList(2, false, false); // no such kind
    EXPECT_EQ(TopLevelWindow(QStringLiteral("TNewsListDlg")), nullptr);

    // QPointer turns null when the widget is deleted, which shows FreeSignalis destroyed it.
    QPointer<QWidget> kept(window);
    m_library->FreeSignalis();
    EXPECT_TRUE(kept.isNull());
    // A second call, with nothing left to free, must not crash or post again.
    m_library->FreeSignalis();
    // Posts may arrive after the calls return, so the test waits for both: the session from SetUp
    // and the view event.
    ASSERT_TRUE(WaitFor([&] { return postedEvents().size() == 2; }));
    EXPECT_EQ(postedEvents(), (QStringList{QStringLiteral("teOpenSession"), QStringLiteral("tePersonalInfoView")}));
}

TEST_F(ExportedWindowsTest, UnloadingTheLibraryTakesItsOpenNewsWindowAlong)
{
    m_library->ShowNewsList(0, false, false);
    QPointer<QWidget> window(TopLevelWindow(QStringLiteral("TNewsListDlg")));
    ASSERT_FALSE(window.isNull());
    // Destroying the wrapper unloads the copy.
    m_library.reset();
    EXPECT_TRUE(window.isNull());
    // Runs the event loop once with the library gone, so queued events for its destroyed window
    // would surface here.
    QApplication::processEvents();
}

TEST_F(ExportedWindowsTest, UpdateOfferPostsItsViewEventAndHonoursTheDeclinedVersion)
{
    // Rejecting without the check box still counts as a view: the second post is teUpdateInfoView.
    EXPECT_TRUE(showUpdate([](QWidget *offer) { static_cast<QDialog *>(offer)->reject(); }));
    ASSERT_TRUE(WaitFor([&] { return postedEvents().size() == 2; }));
    EXPECT_EQ(postedEvents().last(), QStringLiteral("teUpdateInfoView"));

    EXPECT_TRUE(showUpdate([](QWidget *offer) {
        // With StopViewCheck set, rejecting stores the offered version under IGNOR_VER.
        offer->findChild<QCheckBox *>(QStringLiteral("StopViewCheck"))->setChecked(true);
        static_cast<QDialog *>(offer)->reject();
    }));
    EXPECT_EQ(UserStore().readString(ConfigPath, QStringLiteral("IGNOR_VER")), QStringLiteral("3.81.6.0"));
    ASSERT_TRUE(WaitFor([&] { return postedEvents().size() == 3; }));

    EXPECT_FALSE(showUpdate([](QWidget *offer) { static_cast<QDialog *>(offer)->reject(); }))
        << "version 3.81.6.0 was declined";
    // Gives any late post time to arrive, so the unchanged count means something.
    QTest::qWait(200);
    EXPECT_EQ(postedEvents().size(), 3) << "nothing was viewed";

    // A newer version is offered again.
    QJsonObject reply{{QStringLiteral("update_info"),
                       QJsonObject{{QStringLiteral("version"), QStringLiteral("3.82.0.0")}}}};
    // The service now answers with update_info naming a newer version, and the repeated session
    // post hands that answer to the library.
    m_service->setControl({{QStringLiteral("reply"), reply}});
    ASSERT_FALSE(m_library->post({}, SessionRequest()).isEmpty());
    EXPECT_TRUE(showUpdate([](QWidget *offer) { static_cast<QDialog *>(offer)->reject(); }));
}

} // namespace
