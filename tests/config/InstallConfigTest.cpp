/*
 * Checks how a configuration is chosen and checked, and what follows from it. CheckConfiguration
 * takes a chooser callback; it reads the configuration list from the user store, normalises the
 * stored folders, derives the fixed subfolders and creates a numbered temporary folder.
 * ConfigModuleStart reads the command-line switches and the last temporary folder; ConfigModuleEnd
 * saves that folder and clears TempDir. Failures are checked by the exact texts that reach the
 * recording sink.
 */
#include "ConfigTestFixture.h"

#include "config/InstallConfig.h"
#include "core/ProcessUtils.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

using namespace zxf;
using namespace zxf::test;

namespace {

// The same text is expected when the list key is missing and when it exists but holds no
// configurations.
const QString kNoConfigMessage =
    QStringLiteral("В системе не установлены пути доступа к базам данных!\r\nИнсталлируйте заново программу!");

class InstallConfigTest : public ConfigFixture
{
protected:
    // Catalog, data and report folders are fixed subfolders of the test folder; only the temporary
    // parent changes from test to test.
    void addStandardConfig(const QString &name, const QString &temp)
    {
        addConfig(name, folder(QStringLiteral("catalog")), folder(QStringLiteral("data")),
                  folder(QStringLiteral("reports")), temp);
    }
};

} // namespace

TEST_F(InstallConfigTest, NoConfigurationIsReported)
{
    EXPECT_FALSE(CheckConfiguration(PreselectedConfigChooser()));
    EXPECT_EQ(sink.texts(), QStringList{kNoConfigMessage});

    store.createKey(kConfigListKey); // the key alone, without configurations
    sink.boxes.clear();
    EXPECT_FALSE(CheckConfiguration(PreselectedConfigChooser()));
    EXPECT_EQ(sink.texts(), QStringList{kNoConfigMessage});
}

TEST_F(InstallConfigTest, DefaultConfigChoosesThePreselectedEntry)
{
    struct Case { const char *defaultConfig; int expected; };
    // "SERVER" still selects Server, so names are matched without regard to case. An unknown name,
    // a missing value (nullptr) and an empty value all preselect index 0, the first name, Local.
    const Case cases[] = {{"Server", 1}, {"SERVER", 1}, {"Gone", 0}, {nullptr, 0}, {"", 0}};
    addStandardConfig(QStringLiteral("Local"), folder(QStringLiteral("tmp")));
    addStandardConfig(QStringLiteral("Server"), folder(QStringLiteral("tmp")));
    for (const auto &c : cases) {
        // The value is deleted on every pass, so the nullptr case really starts without a
        // DefaultConfig value.
        store.deleteValue(kConfigListKey, QStringLiteral("DefaultConfig"));
        if (c.defaultConfig)
            store.writeString(kConfigListKey, QStringLiteral("DefaultConfig"), QString::fromUtf8(c.defaultConfig));
        QStringList shown;
        int preselected = -1;
        QString name;
        bool listEmpty = true;
        // The chooser records the list and the preselected index and accepts the preselected name.
        // SelectConfiguration returns that name through `name`.
        const bool ok = SelectConfiguration([&](const QStringList &names, int index, QString &chosen) {
            shown = names;
            preselected = index;
            chosen = names.value(index);
            return true;
        }, kConfigListKey, name, listEmpty);
        EXPECT_TRUE(ok);
        EXPECT_FALSE(listEmpty);
        EXPECT_EQ(shown, (QStringList{QStringLiteral("Local"), QStringLiteral("Server")}));
        EXPECT_EQ(preselected, c.expected) << (c.defaultConfig ? c.defaultConfig : "(none)");
        EXPECT_EQ(name, shown.value(c.expected));
    }
}

TEST_F(InstallConfigTest, CancelEndsSilently)
{
    addStandardConfig(QStringLiteral("Local"), folder(QStringLiteral("tmp")));
    // A chooser that returns false is a cancel: no box is shown and no temporary folder is made.
    EXPECT_FALSE(CheckConfiguration([](const QStringList &, int, QString &) { return false; }));
    EXPECT_TRUE(sink.boxes.isEmpty());
    EXPECT_TRUE(TempDir().isEmpty());
}

TEST_F(InstallConfigTest, UnknownConfigurationNameIsReported)
{
    addStandardConfig(QStringLiteral("Local"), folder(QStringLiteral("tmp")));
    // A name with a backslash path step gets the same not-in-list message as an unknown name.
    for (const QString &name : {QStringLiteral("Nope"), QStringLiteral("Local\\..")}) {
        sink.boxes.clear();
        EXPECT_FALSE(CheckConfiguration(NamedConfigChooser(name)));
        EXPECT_EQ(sink.texts(), QStringList{QStringLiteral("Ошибка открытия конфигурации %1!\r\n"
                                                           "Указанная конфигурация не числиться в списке.").arg(name)});
    }
}

TEST_F(InstallConfigTest, FolderValuesAreNormalisedAndDerived)
{
    struct Case { QString stored; QString expected; };
    const QString data = folder(QStringLiteral("data"));
    // Leading and trailing blanks are removed, and then at most one trailing separator of either
    // kind. A stored "data//" therefore keeps one slash.
    const Case cases[] = {
        {data, data},
        {data + QStringLiteral("/ "), data},
        {QStringLiteral("  ") + data + QStringLiteral("\\"), data},
        {data + QStringLiteral("//"), data + QLatin1Char('/')}, // only one separator is removed
    };
    for (const auto &c : cases) {
        addConfig(QStringLiteral("Local"), c.stored, c.stored, c.stored, folder(QStringLiteral("tmp")));
        // The configuration is requested in lower case. ConfigName returns the name as it was
        // requested, not as it is stored.
        ASSERT_TRUE(CheckConfiguration(NamedConfigChooser(QStringLiteral("local")))) << sink.texts().join(u'|').toStdString();
        EXPECT_EQ(ConfigName(), QStringLiteral("local"));
        EXPECT_EQ(ServerDir(), c.expected);
        EXPECT_EQ(CatalogDir(), c.expected);
        EXPECT_EQ(ReportDir(), c.expected);
        // All three folders are stored with the same value, so these checks do not show which
        // folder each derived path is built on.
        EXPECT_EQ(IniFileName(), c.expected + QStringLiteral("/ZXFurniture.ini"));
        EXPECT_EQ(OrdersDir(), c.expected + QStringLiteral("/Orders"));
        EXPECT_EQ(SelectionDir(), c.expected + QStringLiteral("/Selection"));
        EXPECT_EQ(RecycledDir(), c.expected + QStringLiteral("/Recycled"));
        EXPECT_EQ(ArchiveDir(), c.expected + QStringLiteral("/Archive"));
        EXPECT_EQ(RegistryDir(), c.expected + QStringLiteral("/Registry"));
        EXPECT_EQ(ExportDir(), c.expected + QStringLiteral("/Export"));
    }
}

TEST_F(InstallConfigTest, TemporaryFolderIsCreatedUnderItsParent)
{
    // The parent is stored with a leading blank and a trailing slash. The folder is still created
    // directly in the trimmed parent, with a number from 0 to 999999 as its name.
    addStandardConfig(QStringLiteral("Local"), QStringLiteral(" ") + folder(QStringLiteral("tmp/deeper")) + QStringLiteral("/"));
    ASSERT_TRUE(CheckConfiguration(PreselectedConfigChooser()));
    const QFileInfo temp(TempDir());
    EXPECT_EQ(temp.absolutePath(), folder(QStringLiteral("tmp/deeper")));
    EXPECT_TRUE(temp.isDir());
    bool isNumber = false;
    const int n = temp.fileName().toInt(&isNumber);
    EXPECT_TRUE(isNumber && n >= 0 && n <= 999999) << temp.fileName().toStdString();
    EXPECT_EQ(LastTempDir(), TempDir());
}

TEST_F(InstallConfigTest, EmptyTempParentUsesTheProgramFolder)
{
    // The folder made in the program's own folder lies outside the test folder, so it is removed
    // here.
    addStandardConfig(QStringLiteral("Local"), QString());
    ASSERT_TRUE(CheckConfiguration(PreselectedConfigChooser()));
    const QFileInfo temp(TempDir());
    EXPECT_EQ(temp.absolutePath(), QCoreApplication::applicationDirPath());
    EXPECT_TRUE(temp.isDir());
    QDir(TempDir()).removeRecursively();
}

// What one start and end of the program do with the temporary folders, twice in a row.
TEST_F(InstallConfigTest, SecondRunDeletesTheFirstRunsTemporaryFolder)
{
    addStandardConfig(QStringLiteral("Local"), folder(QStringLiteral("tmp")));
    QString firstTemp;
    for (int run = 0; run < 2; ++run) {
        ConfigModuleStart();
        if (run == 1) {
            EXPECT_EQ(LastTempDir(), firstTemp);
        }
        // This is the program's start-up step: it deletes the previous run's temporary folder if
        // it still exists.
        if (!LastTempDir().isEmpty() && QFileInfo(LastTempDir()).isDir()) {
            ASSERT_TRUE(DeleteFolder(LastTempDir()));
        }
        ASSERT_TRUE(CheckConfiguration(PreselectedConfigChooser()));
        EXPECT_TRUE(QFileInfo(TempDir()).isDir());
        if (run == 0) {
            firstTemp = TempDir();
            QFile marker(TempDir() + QStringLiteral("/session.tmp"));
            ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
        } else if (TempDir() != firstTemp) {
            EXPECT_FALSE(QFileInfo::exists(firstTemp));
        }
        ConfigModuleEnd();
        EXPECT_TRUE(TempDir().isEmpty());
    }
    // ConfigModuleEnd stores the last temporary folder in the list key, which is how the second
    // run found the first run's folder.
    EXPECT_FALSE(store.readString(kConfigListKey, QStringLiteral("ZXFLastTempDir")).isEmpty());
}

// A numbered folder already in the parent, the user's own or another run's, is never taken
// over, and only a folder this program made is ever deleted.
TEST_F(InstallConfigTest, TemporaryFolderIsMadeAfreshAndOnlySuchAFolderIsDeleted)
{
    const QString parent = folder(QStringLiteral("tmp"));
    const QString usersFile = parent + QStringLiteral("/5/keep.txt");
    QDir().mkpath(parent + QStringLiteral("/5"));
    QFile kept(usersFile);
    ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
    kept.close();

    // The first two draws hit the existing folder 5 and are drawn again. The third draw, 6, is
    // free, so three draws are made and /6 is returned.
    const int draws[] = {5, 5, 6};
    std::size_t drawn = 0;
    const QString made = CreateRunTempDir(parent, [&] { return draws[drawn++]; });
    EXPECT_EQ(made, parent + QStringLiteral("/6"));
    EXPECT_EQ(drawn, 3u);

    // The user's folder 5 is not deleted, yet the call still reports success; its file stays.
    EXPECT_TRUE(DeleteTempFolder(parent + QStringLiteral("/5")));
    EXPECT_TRUE(QFile::exists(usersFile));
    EXPECT_TRUE(DeleteTempFolder(made));
    EXPECT_FALSE(QFileInfo::exists(made));

    // The folder of a start-up check is one this program made, so the next start deletes it.
    addStandardConfig(QStringLiteral("Local"), parent);
    ASSERT_TRUE(CheckConfiguration(PreselectedConfigChooser()));
    EXPECT_TRUE(DeleteTempFolder(LastTempDir()));
    EXPECT_FALSE(QFileInfo::exists(LastTempDir()));
    EXPECT_TRUE(sink.boxes.isEmpty());
}

TEST_F(InstallConfigTest, SwitchesAreSubstringsOfAnyParameter)
{
    struct Case { QStringList parameters; bool developer; bool presentation; };
    // A switch counts when it appears anywhere inside any parameter, ignoring case, but only with
    // the slash, so "-developer" does not count. Presentation is on unless /nopresentation
    // appears, and one parameter can carry both switches.
    const Case cases[] = {
        {{}, false, true},
        {{QStringLiteral("/developer")}, true, true},
        {{QStringLiteral("order.zfo370"), QStringLiteral("x/DeVeLoPeRy")}, true, true},
        {{QStringLiteral("-developer")}, false, true},
        {{QStringLiteral("/nopresentation")}, false, false},
        {{QStringLiteral("a/NOPRESENTATION/developer")}, true, false},
    };
    for (const auto &c : cases) {
        SetCommandLineParameters(c.parameters);
        // Each pass calls ConfigModuleStart again, so the switches are read anew from the
        // parameters just set.
        ConfigModuleStart();
        EXPECT_EQ(DeveloperMode(), c.developer) << c.parameters.join(u' ').toStdString();
        EXPECT_EQ(ShowPresentation(), c.presentation) << c.parameters.join(u' ').toStdString();
    }
}

TEST_F(InstallConfigTest, ValueOfAnotherTypeFailsWithTheRegistryReadMessage)
{
    addStandardConfig(QStringLiteral("Local"), folder(QStringLiteral("tmp")));
    // Writing an integer replaces the stored string, and the check names that value in its
    // type-error text.
    store.writeInteger(kConfigListKey + QStringLiteral("\\Local"), QStringLiteral("ZXFServerName"), 7);
    EXPECT_FALSE(CheckConfiguration(PreselectedConfigChooser()));
    EXPECT_EQ(sink.texts(), QStringList{QStringLiteral("Ошибка чтения системного реестра!\r\n"
                                                       "(Неверный тип данных для 'ZXFServerName')")});
}

TEST_F(InstallConfigTest, MissingValuesReadAsEmpty)
{
    // A configuration holding only a temporary folder loads with empty folders. The derived paths
    // then start at the separator, for example "/Orders".
    store.writeString(kConfigListKey + QStringLiteral("\\Bare"), QStringLiteral("ZXFTempDir"), folder(QStringLiteral("tmp")));
    ASSERT_TRUE(CheckConfiguration(PreselectedConfigChooser()));
    EXPECT_TRUE(CatalogDir().isEmpty());
    EXPECT_EQ(OrdersDir(), QStringLiteral("/Orders"));
}

TEST_F(InstallConfigTest, TemporaryFolderThatCannotBeCreatedFailsTheCheck)
{
    // An ordinary file where the parent folder should be stops the folder from being made. It is
    // reported once, with the registry-read prefix.
    QFile blocker(folder(QStringLiteral("file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    addStandardConfig(QStringLiteral("Local"), blocker.fileName());
    EXPECT_FALSE(CheckConfiguration(PreselectedConfigChooser()));
    ASSERT_EQ(sink.boxes.size(), 1);
    EXPECT_TRUE(sink.boxes.first().text.startsWith(QStringLiteral("Ошибка чтения системного реестра!\r\n(")));
}

TEST_F(InstallConfigTest, DamagedStoreIsReportedAndLeftAlone)
{
    // The store file is cut off and does not parse. The check reports it with its path,
    // ConfigModuleEnd then shows a second box for the failed write, and the file keeps its bytes.
    const QByteArray damaged("{ \"format\": \"zorvex-userstore\", ");
    QDir().mkpath(QFileInfo(store.filePath()).absolutePath());
    {
        QFile f(store.filePath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(damaged);
    }
    EXPECT_FALSE(CheckConfiguration(PreselectedConfigChooser()));
    ASSERT_EQ(sink.boxes.size(), 1);
    EXPECT_TRUE(sink.boxes.first().text.contains(store.filePath()));
    ConfigModuleEnd(); // the failed write is shown, not raised
    EXPECT_EQ(sink.boxes.size(), 2);
    QFile f(store.filePath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), damaged);
}
