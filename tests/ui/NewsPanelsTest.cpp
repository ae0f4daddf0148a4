// The main window's news against the reference news service, through a private copy of the
// notification library: the session posts, the news line and the personal bar at start and
// on the timer's ticks, the lists the library shows and the view events they post, the
// read-marks, and a slow or missing service.
#include "GuiTestSupport.h"
#include "NewsService.h"
#include "SignalisLibrary.h"

#include "core/UserStore.h"
#include "notifyclient/NotifyUtilsAPI.h"
#include "ui/shell/MainForm.h"
#include "ui/shell/NewsPanels.h"
#include "ui/shell/StartupSequence.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <iostream>

namespace zxf::test {

namespace {

const QString Important = QStringLiteral("Срочно обновите каталог");

QJsonObject NewsItem(int id, const QString &title, int grp = 0)
{
    return {{QStringLiteral("Id"), id},
            {QStringLiteral("grp"), grp},
            {QStringLiteral("title"), title},
            {QStringLiteral("text"), QStringLiteral("<p>%1</p>").arg(title)},
            {QStringLiteral("createAt"), QStringLiteral("2024-05-02T09:30:00.000Z")}};
}

QJsonObject Reply(const QJsonArray &general, const QJsonArray &personal = {}, int timerInterval = 60,
                  const QString &hardNews = QString())
{
    return {{QStringLiteral("user_data"),
             QJsonObject{{QStringLiteral("hardNews"), hardNews}, {QStringLiteral("timerInterval"), timerInterval}}},
            {QStringLiteral("general_info"), general},
            {QStringLiteral("personal_info"), personal}};
}

// The reply as the user-interface thread sees it now.
TResponseAPP_DTO CurrentReply()
{
    TResponseAPP_DTO copy;
    WithGlobalResponseAPP_DTO([&](TResponseAPP_DTO *reply) {
        if (reply != nullptr)
            copy = *reply;
    });
    return copy;
}

QWidget *TopLevelWindow(const char *objectName)
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (widget->objectName() == QLatin1String(objectName) && widget->isVisible())
            return widget;
    return nullptr;
}

class NewsPanelsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        qputenv("NO_PROXY", "127.0.0.1");
        qputenv("no_proxy", "127.0.0.1");
        UserStore store;
        store.deleteValue(NotifyConfigPath, OffsetGeneralInfoValue);
        store.deleteValue(NotifyConfigPath, OffsetPersonalInfoValue);
        m_service = std::make_unique<NewsService>(m_dir.path());
        // A fresh library for every test: an instance lives as long as its library.
        const QString copy = QDir(m_dir.path()).filePath(QStringLiteral("libsignalis.so"));
        ASSERT_TRUE(QFile::copy(SignalisLibrary::BuiltFile(), copy));
        ASSERT_TRUE(BindSignalisLibrary(copy));
    }

    void TearDown() override
    {
        m_sequence.reset();
        UnbindSignalisLibrary();
        FreeGlobalResponseAPP_DTO();
        m_service.reset();
    }

    // The program's start on the demo installation with this reply from the service, up to the
    // news shown by the start-up message.
    TMainForm *start(const QJsonObject &reply, const QString &listUrl = QString())
    {
        return startWith({{QStringLiteral("reply"), reply}}, listUrl);
    }
    TMainForm *startWith(const QJsonObject &control, const QString &listUrl = QString())
    {
        m_service->setControl(control);
        StartupOptions options;
        options.showMainWindow = false;
        options.chooser = NamedConfigChooser(QStringLiteral("Demo"));
        options.notifyEndpointList = listUrl.isEmpty() ? m_service->listUrl() : listUrl;
        options.notifyTimeoutMs = 10000;
        m_sequence = std::make_unique<StartupSequence>(options);
        EXPECT_TRUE(m_sequence->start());
        TMainForm *form = m_sequence->mainForm();
        if (form == nullptr)
            return nullptr;
        m_news = form->newsPanels();
        // The presentation and the currency rates come first among the start-up messages
        // (one opens inside the other's loop); the news follow.
        QTimer closeStartupDialogs;
        QObject::connect(&closeStartupDialogs, &QTimer::timeout, [] {
            if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
                dialog->reject();
        });
        closeStartupDialogs.start(10);
        EXPECT_TRUE(WaitFor([&] { return timer()->isActive(); }));
        return form;
    }

    // Waits until the library's handler has refilled the reply so that it satisfies done.
    void waitForReply(const std::function<bool(const TResponseAPP_DTO &)> &done)
    {
        ASSERT_TRUE(WaitFor([&] { return done(CurrentReply()); }, 20000));
    }

    QStringList postedEvents() const
    {
        QStringList events;
        for (const QJsonObject &post : m_service->posts())
            events << QJsonDocument::fromJson(post.value(QStringLiteral("body")).toString().toUtf8())
                          .object()
                          .value(QStringLiteral("current_event"))
                          .toString();
        return events;
    }

    QTimer *timer() const { return m_sequence->mainForm()->findChild<QTimer *>(QStringLiteral("Timer1")); }
    QPlainTextEdit *memo() const { return FindControl<QPlainTextEdit>(m_sequence->mainForm(), "NewsMemo"); }
    QStringList memoLines() const { return memo()->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts); }
    QLabel *personalBar() const { return FindControl<QLabel>(m_sequence->mainForm(), "UserPersonalInfoPanel"); }
    bool personalBarShown() const { return !FindControl<QToolBar>(m_sequence->mainForm(), "UserPersonalInfoBand")->isHidden(); }
    bool generalPanelShown() const { return !FindControl(m_sequence->mainForm(), "GeneralNewsPanel")->isHidden(); }
    // The colour the bar is drawn in, beside its text.
    QColor BarColour() const
    {
        QLabel *bar = personalBar();
        return bar->grab().toImage().pixelColor(bar->width() - 2, 1);
    }
    QAction *action(const char *name) const { return FindControl<QAction>(m_sequence->mainForm(), name); }

    DemoInstallation m_demo;
    QTemporaryDir m_dir;
    std::unique_ptr<NewsService> m_service;
    std::unique_ptr<StartupSequence> m_sequence;
    TNewsPanels *m_news = nullptr;
};

TEST_F(NewsPanelsTest, FirstRunShowsTheNewsAtStartAndKeepsWhatWasShownAtTheEnd)
{
    TMainForm *form = start(Reply({NewsItem(12, QStringLiteral("Новый каталог фурнитуры")),
                                   NewsItem(11, QStringLiteral("Праздничный график"))},
                                  {NewsItem(5, QStringLiteral("Продление лицензии"))}));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(memoLines(), QStringList{QStringLiteral("Новости #12. Новый каталог фурнитуры. Просмотреть...>>>")});
    EXPECT_TRUE(generalPanelShown());
    EXPECT_TRUE(action("ShowGeneralNewsPanelItem")->isChecked());
    EXPECT_TRUE(personalBarShown());
    EXPECT_TRUE(action("ShowPersonalInfoPanelItem")->isChecked());
    EXPECT_EQ(personalBar()->text(), QStringLiteral("Вам поступило сообщение #5. Тема: Продление лицензии. Просмотреть...>>>"));
    EXPECT_EQ(BarColour(), TNewsPanels::MessageColor);
    EXPECT_EQ(timer()->interval(), 60000);
    EXPECT_FALSE(m_news->NewsTimerPhase());
    EXPECT_EQ(GlobalNotifyOffsets.general, 12);
    EXPECT_EQ(GlobalNotifyOffsets.personal, 5);

    m_sequence->finish();
    EXPECT_EQ(RegReadInteger(NotifyConfigPath, OffsetGeneralInfoValue), 12);
    EXPECT_EQ(RegReadInteger(NotifyConfigPath, OffsetPersonalInfoValue), 5);
    EXPECT_EQ(postedEvents(), (QStringList{QStringLiteral("teOpenSession"), QStringLiteral("teCloseSession")}));
}

TEST_F(NewsPanelsTest, NewestGeneralLineIsAddedOnceAndANewerOneAboveIt)
{
    ASSERT_NE(start(Reply({NewsItem(12, QStringLiteral("Новый каталог фурнитуры"))})), nullptr);
    const QString first = QStringLiteral("Новости #12. Новый каталог фурнитуры. Просмотреть...>>>");

    // A tick asks, the next shows: the same newest item adds nothing. The service now wants a
    // check every 3 seconds; the timer takes the period when it next asks, raised to 10.
    m_service->setControl({{QStringLiteral("reply"), Reply({NewsItem(12, QStringLiteral("Новый каталог фурнитуры"))}, {}, 3)}});
    m_news->Timer1Timer();
    EXPECT_TRUE(m_news->NewsTimerPhase());
    waitForReply([](const TResponseAPP_DTO &reply) { return reply.user_data.timerInterval == 3; });
    m_news->Timer1Timer();
    EXPECT_FALSE(m_news->NewsTimerPhase());
    EXPECT_EQ(memoLines(), QStringList{first});
    EXPECT_EQ(timer()->interval(), 60000);

    // A tick asks, and "Запросить последние новости..." right after it asks again; the next
    // tick shows the newer item above the first.
    m_service->setControl({{QStringLiteral("reply"), Reply({NewsItem(13, QStringLiteral("Петли для тяжёлых створок"))})}});
    m_news->Timer1Timer();
    EXPECT_EQ(timer()->interval(), 10000);
    ASSERT_TRUE(action("CheckNewsItem")->isEnabled());
    action("CheckNewsItem")->trigger();
    EXPECT_TRUE(m_news->NewsTimerPhase());
    ASSERT_TRUE(WaitFor([&] { return m_service->posts().size() == 4; }, 20000));
    waitForReply([](const TResponseAPP_DTO &reply) { return reply.general_info.last_id == 13; });
    m_news->Timer1Timer();
    EXPECT_EQ(memoLines(), (QStringList{QStringLiteral("Новости #13. Петли для тяжёлых створок. Просмотреть...>>>"), first}));
    EXPECT_EQ(GlobalNotifyOffsets.general, 13);
    EXPECT_EQ(postedEvents(), QStringList(4, QStringLiteral("teOpenSession"))) << "news checks carry the session's event";
}

TEST_F(NewsPanelsTest, ImportantMessageStaysGreenWhateverThePersonalReadMark)
{
    const QJsonArray personal{NewsItem(5, QStringLiteral("Продление лицензии"), 1)};
    ASSERT_NE(start(Reply({}, personal, 60, Important)), nullptr);
    const QString importantText = QStringLiteral("Вам поступило ВАЖНОЕ сообщение. Тема: %1. Просмотреть...>>>").arg(Important);
    EXPECT_EQ(personalBar()->text(), importantText);
    EXPECT_EQ(BarColour(), TNewsPanels::ImportantColor);

    // A newer personal message arrives while the important one stands: the bar keeps it.
    m_service->setControl({{QStringLiteral("reply"),
                            Reply({}, {NewsItem(6, QStringLiteral("Счёт"), 0), NewsItem(5, QStringLiteral("Продление лицензии"), 1)},
                                  60, Important)}});
    m_news->Timer1Timer();
    waitForReply([](const TResponseAPP_DTO &reply) { return reply.personal_info.last_id == 6; });
    m_news->Timer1Timer();
    EXPECT_EQ(personalBar()->text(), importantText);
    EXPECT_EQ(BarColour(), TNewsPanels::ImportantColor);
    EXPECT_EQ(GlobalNotifyOffsets.personal, 6);
}

TEST_F(NewsPanelsTest, ClicksOpenTheLibraryListsWhichPostTheirViewEventsOnClose)
{
    TMainForm *form = start(Reply({NewsItem(12, QStringLiteral("Новый каталог фурнитуры"))},
                                  {NewsItem(5, QStringLiteral("Продление лицензии"), 1)}));
    ASSERT_NE(form, nullptr);
    GlobalNotifyOffsets = {-1, -1};

    QTest::mouseClick(memo()->viewport(), Qt::LeftButton);
    ASSERT_TRUE(WaitFor([] { return TopLevelWindow("TNewsListDlg") != nullptr; }));
    QWidget *list = TopLevelWindow("TNewsListDlg");
    EXPECT_EQ(FindControl<QLabel>(list, "LabelHeader_0")->text(), QStringLiteral("Новость № 12 от 2024-05-02 09:30"));
    EXPECT_EQ(GlobalNotifyOffsets.general, -1) << "the news line leaves the read-marks";
    list->close();

    QTest::mouseClick(personalBar(), Qt::LeftButton);
    EXPECT_EQ(GlobalNotifyOffsets.general, 12) << "the personal bar marks what the reply announces";
    EXPECT_EQ(GlobalNotifyOffsets.personal, 5);
    ASSERT_TRUE(WaitFor([] { return TopLevelWindow("TNewsListDlg") != nullptr; }));
    list = TopLevelWindow("TNewsListDlg");
    EXPECT_EQ(FindControl<QLabel>(list, "LabelHeader_0")->text(), QStringLiteral("Новость № 5 от 2024-05-02 09:30"));
    list->close();

    ASSERT_TRUE(WaitFor([&] { return postedEvents().size() == 3; }));
    QStringList viewEvents = postedEvents().mid(1); // posted by the library's workers, in either order
    viewEvents.sort();
    EXPECT_EQ(viewEvents, (QStringList{QStringLiteral("teGeneralInfoView"), QStringLiteral("tePersonalInfoView")}));
}

// Without a reply (no service, or a session post that failed) there is nothing to show, the
// timer asks every 300 seconds, and the news displays do nothing when clicked.
TEST_F(NewsPanelsTest, NoReplyMeansNoNewsAndAFiveMinuteTimer)
{
    struct Case
    {
        const char *name;
        bool unreachable;
    };
    for (const Case c : {Case{"UnreachableList", true}, Case{"SessionPostRefused", false}}) {
        SCOPED_TRACE(c.name);
        m_sequence.reset();
        FreeGlobalResponseAPP_DTO();
        ASSERT_TRUE(BindSignalisLibrary(QDir(m_dir.path()).filePath(QStringLiteral("libsignalis.so"))));
        const QJsonObject refused{{QStringLiteral("rules"),
                                   QJsonArray{QJsonObject{{QStringLiteral("mode"), QStringLiteral("error")}}}}};
        TMainForm *form = c.unreachable ? startWith({}, QStringLiteral("http://127.0.0.1:1/urllist.host.json"))
                                        : startWith(refused);
        ASSERT_NE(form, nullptr);
        EXPECT_TRUE(memo()->toPlainText().isEmpty());
        EXPECT_FALSE(personalBarShown());
        EXPECT_EQ(timer()->interval(), 300000);
        QTest::mouseClick(memo()->viewport(), Qt::LeftButton);
        QTest::mouseClick(personalBar(), Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_EQ(TopLevelWindow("TNewsListDlg"), nullptr);
        EXPECT_EQ(TakeBoxTexts(), QStringList()) << "no news is no error";
    }
}

// While the service holds a news check the main window goes on: the longest pause of its event
// loop is measured and reported, never asserted; the answer shows on the next tick.
TEST_F(NewsPanelsTest, SlowServiceCostsTheMainWindowNothing)
{
    ASSERT_NE(start(Reply({NewsItem(12, QStringLiteral("Новый каталог фурнитуры"))})), nullptr);
    m_service->setControl({{QStringLiteral("reply"), Reply({NewsItem(14, QStringLiteral("Новые цены"))})},
                           {QStringLiteral("rules"), QJsonArray{QJsonObject{
                                                         {QStringLiteral("match"), QStringLiteral("{\"current_event\"")},
                                                         {QStringLiteral("hold"), QStringLiteral("gate")}}}}});
    qint64 longestStallNs = 0;
    QElapsedTimer sinceLastTurn;
    QTimer loopTurns;
    loopTurns.setInterval(0);
    QObject::connect(&loopTurns, &QTimer::timeout, [&] {
        longestStallNs = std::max(longestStallNs, sinceLastTurn.nsecsElapsed());
        sinceLastTurn.restart();
    });
    sinceLastTurn.start();
    loopTurns.start();
    QTimer::singleShot(50, [&] { action("CheckNewsItem")->trigger(); });
    ASSERT_TRUE(WaitFor([&] { return m_service->posts().size() == 2; }));
    QTest::qWait(1000); // the check is held all this time
    loopTurns.stop();
    EXPECT_EQ(CurrentReply().general_info.last_id, 12);
    const double stallMs = longestStallNs / 1e6;
    RecordProperty("longest_event_loop_stall_ms", QString::number(stallMs, 'f', 2).toStdString());
    std::cout << "[ MEASURED ] longest event-loop stall while the service holds a news check: " << stallMs
              << " ms (target under 50 ms)" << std::endl;

    m_service->release(QStringLiteral("gate"));
    waitForReply([](const TResponseAPP_DTO &reply) { return reply.general_info.last_id == 14; });
    m_news->Timer1Timer();
    EXPECT_EQ(memoLines().value(0), QStringLiteral("Новости #14. Новые цены. Просмотреть...>>>"));
}

} // namespace

} // namespace zxf::test
