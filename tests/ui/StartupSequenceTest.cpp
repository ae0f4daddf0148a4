/*
 * Runs the startup sequence without showing the main window and checks where it stops and which
 * boxes it records. The refusal cases are table-driven: each breaks the demo installation in one
 * way, then picks a configuration chooser and a scripted answer for the firm dialog. Each then
 * expects its box texts, whether the firm dialog was asked, a freed settings object and a state
 * short of an open session. The plain tests go on to the built forms and then finish, checking
 * what is written back and what is cleaned up.
 */
#include "GuiTestSupport.h"

#include "config/Setup.h"
#include "core/IniFile.h"
#include "core/UserStore.h"
#include "ui/shell/MainForm.h"
#include "ui/shell/StartupSequence.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <gtest/gtest.h>

namespace zxf::test {

namespace {

// The expected box texts are compared whole, so they must match the program's wording exactly,
// line breaks included.
const QString kNoConfig = QStringLiteral("В системе не установлены пути доступа к базам данных!\r\nИнсталлируйте заново программу!");
const QString kNoIni = QStringLiteral(
    "Не найден файл конфигурации! Переустановите программу или произведите настройку вручную!");
const QString kName = QStringLiteral("Пропишите корректно наименование Вашей организации!");
const QString kPhone = QStringLiteral("Пропишите корректно как минимум один контактный номер для связи!");
const QString kMail = QStringLiteral("Пропишите корректно адрес электронной почты!");
const QString kRestart = QStringLiteral("Необходимо перезапустить программу!");

enum class Choice { Demo, Cancel };

// One refusal scenario. prepare breaks the installation, and choice selects the demo configuration
// or cancels. firmDialogAnswer is what the firm dialog callback returns if it is called.
struct RefusalCase
{
    const char *name;
    std::function<void(DemoInstallation &)> prepare;
    Choice choice;
    bool firmDialogAnswer;
    QStringList expectedBoxes;
    bool expectFirmDialog;
};

class StartupRefusalTest : public ::testing::TestWithParam<RefusalCase>
{
};

TEST_P(StartupRefusalTest, EndsBeforeTheMainWindowWithItsMessages)
{
    const RefusalCase &c = GetParam();
    DemoInstallation demo;
    c.prepare(demo);
    TakeBoxTexts();

    bool firmDialogShown = false;
    StartupOptions options;
    options.showMainWindow = false;
    // A chooser that returns false models the user cancelling the choice of configuration.
    options.chooser = c.choice == Choice::Demo
        ? NamedConfigChooser(QStringLiteral("Demo"))
        : ConfigChooser([](const QStringList &, int, QString &) { return false; });
    options.firmDialog = [&] {
        firmDialogShown = true;
        return c.firmDialogAnswer;
    };
    StartupSequence sequence(options);

    EXPECT_FALSE(sequence.start());
    EXPECT_EQ(sequence.mainForm(), nullptr);
    EXPECT_EQ(TakeBoxTexts(), c.expectedBoxes);
    EXPECT_EQ(firmDialogShown, c.expectFirmDialog);
    EXPECT_FALSE(SetupExists()) << "the settings object is freed on every refusal";
    EXPECT_LT(sequence.state(), StartupSequence::State::SessionOpen) << "a refused run never contacts the service";
}

void unchanged(DemoInstallation &) {}
// Returns a preparation that overwrites one key in the Firm section of the demo ini file.
auto firmValue(const char *key, const QString &value)
{
    return [key, value](DemoInstallation &demo) { demo.setIniValue(QStringLiteral("Firm"), QLatin1String(key), value); };
}

// The placeholder name is refused in lower case too. Only a confirmed firm dialog adds the restart
// box after the field's own box. The last argument names each case after its name field.
INSTANTIATE_TEST_SUITE_P(
    Cases, StartupRefusalTest,
    ::testing::Values(
        RefusalCase{"NoConfiguration", [](DemoInstallation &) { QFile::remove(UserStore().filePath()); },
                    Choice::Demo, false, {kNoConfig}, false},
        RefusalCase{"CancelledChoice", unchanged, Choice::Cancel, false, {}, false},
        RefusalCase{"MissingIniFile", [](DemoInstallation &demo) { QFile::remove(demo.iniFile()); }, Choice::Demo,
                    false, {kNoIni}, false},
        RefusalCase{"EmptyFirmName", firmValue("Name", QString()), Choice::Demo, false, {kName}, true},
        RefusalCase{"PlaceholderNameInLowerCase", firmValue("Name", QStringLiteral("наименование вашей организации")),
                    Choice::Demo, false, {kName}, true},
        RefusalCase{"PlaceholderPhone", firmValue("Phone1", QStringLiteral("ТЕЛЕФОН")), Choice::Demo, false,
                    {kPhone}, true},
        RefusalCase{"EmptyPhone", firmValue("Phone1", QString()), Choice::Demo, false, {kPhone}, true},
        RefusalCase{"EmptyMail", firmValue("EMail", QString()), Choice::Demo, false, {kMail}, true},
        RefusalCase{"FirmDialogConfirmedAsksForRestart", firmValue("EMail", QString()), Choice::Demo, true,
                    {kMail, kRestart}, true}),
    [](const auto &info) { return std::string(info.param.name); });

class StartupTest : public ::testing::Test
{
protected:
    DemoInstallation demo;
    // Every plain test chooses the demo configuration. Its firm dialog callback fails the test,
    // because the valid demo ini must never lead there.
    StartupOptions options()
    {
        StartupOptions o;
        o.showMainWindow = false;
        o.chooser = NamedConfigChooser(QStringLiteral("Demo"));
        o.firmDialog = [] {
            ADD_FAILURE() << "the firm dialog is not expected";
            return false;
        };
        return o;
    }
};

TEST_F(StartupTest, PlaceholderFollowedByMoreTextPasses)
{
    // The placeholder is refused only as the whole value; with text after it, the name passes.
    demo.setIniValue(QStringLiteral("Firm"), QStringLiteral("Name"), QStringLiteral("Наименование Вашей организации ООО"));
    StartupSequence sequence(options());
    ASSERT_TRUE(sequence.start());
    EXPECT_NE(sequence.mainForm(), nullptr);
    sequence.finish();
    EXPECT_FALSE(SetupExists());
}

TEST_F(StartupTest, ReachesTheMainWindowAndWritesTheSettingsBackAtTheEnd)
{
    StartupSequence sequence(options());
    ASSERT_TRUE(sequence.start());
    ASSERT_NE(sequence.mainForm(), nullptr);
    EXPECT_EQ(sequence.state(), StartupSequence::State::FormsBuilt);
    EXPECT_EQ(sequence.mainForm()->windowTitle(), QStringLiteral("Zorvex ФУРНИТУРА: [Demo]"));
    EXPECT_EQ(TakeBoxTexts(), QStringList());

    // A change made during the run reaches the ini file only when the run ends.
    zxf::Setup().Director = QStringLiteral("Петров П. П.");
    sequence.finish();
    EXPECT_EQ(sequence.state(), StartupSequence::State::Finished);
    EXPECT_TRUE(IniFile(demo.iniFile()).ReadString(QStringLiteral("Firm"), QStringLiteral("Director"))
                    == QStringLiteral("Петров П. П."));
}

TEST_F(StartupTest, TheNextRunDeletesThisRunsTemporaryFolderOnly)
{
    // A numerically named folder that the program did not create must survive both runs, so the
    // cleanup must remove only the previous run's folder.
    const QString userFolder = QDir(demo.root()).filePath(QStringLiteral("temp/12345"));
    ASSERT_TRUE(QDir().mkpath(userFolder)); // numbered like a temporary folder, but not one
    QString first;
    for (int run = 0; run < 2; ++run) {
        // ConfigModuleStart and ConfigModuleEnd bracket each run, as a new program start would.
        // The first run's TempDir must be gone once the second run has started.
        ConfigModuleStart();
        StartupSequence sequence(options());
        ASSERT_TRUE(sequence.start());
        if (run == 0) {
            first = TempDir();
            EXPECT_TRUE(QFileInfo(first).isDir());
        } else {
            EXPECT_FALSE(QFileInfo::exists(first)) << "the previous run's folder is gone";
            EXPECT_TRUE(QFileInfo(TempDir()).isDir());
        }
        sequence.finish();
        ConfigModuleEnd();
    }
    EXPECT_TRUE(QFileInfo(userFolder).isDir()) << "a folder this program did not make stays";
}

TEST_F(StartupTest, UnreachableServiceCostsTheStartAndTheEndNothing)
{
    StartupOptions o = options();
    // This endpoint cannot answer. Start and finish must still reach their states, and no box may
    // be recorded.
    o.notifyEndpointList = QStringLiteral("http://127.0.0.1:1/urllist.host.json");
    o.notifyTimeoutMs = 30000;
    StartupSequence sequence(o);
    ASSERT_TRUE(sequence.start());
    EXPECT_EQ(sequence.state(), StartupSequence::State::FormsBuilt);
    sequence.finish();
    EXPECT_EQ(sequence.state(), StartupSequence::State::Finished);
    EXPECT_EQ(TakeBoxTexts(), QStringList()) << "no news is no error";
}

TEST_F(StartupTest, DatabaseThatCannotBeOpenedShowsOneErrorAndNoWindow)
{
    // Removing the catalog database file makes opening it fail. The sequence must still end in
    // Finished, with the settings freed and exactly one box naming that file.
    QFile::remove(QDir(demo.catalogDir()).filePath(QStringLiteral("ZOVA_Catalog.sqlite")));
    StartupSequence sequence(options());
    EXPECT_FALSE(sequence.start());
    EXPECT_EQ(sequence.mainForm(), nullptr);
    const QStringList boxes = TakeBoxTexts();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes.first().contains(QStringLiteral("ZOVA_Catalog"))) << boxes.first().toStdString();
    EXPECT_EQ(sequence.state(), StartupSequence::State::Finished);
    EXPECT_FALSE(SetupExists());
}

} // namespace

} // namespace zxf::test
