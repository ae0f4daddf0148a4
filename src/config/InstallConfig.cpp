/*
 * Holds the installation values in one process-wide struct and fills them at start-up.
 * ConfigModuleStart reads the switches and the previous run's temporary folder. CheckConfiguration
 * lets a chooser pick a configuration sub-key, reads its stored folders, derives the rest and
 * creates this run's temporary folder. ConfigModuleEnd stores LastTempDir and resets everything.
 * The getters return references into the struct, so each later replacement is seen by them.
 */
#include "InstallConfig.h"

#include "core/Error.h"
#include "core/Messages.h"
#include "core/ProcessUtils.h"
#include "core/TextUtils.h"
#include "core/UserStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

namespace zxf {

namespace {

InstallConfigValues g_values;

const QString kLastTempDirValue = QStringLiteral("ZXFLastTempDir");
const QString kTempFolderMarker = QStringLiteral(".zorvex-temp");
constexpr int kTempFolderNumbers = 1000000;
// Draws before giving up: only a parent crowded with numbered folders needs more than one.
constexpr int kTempFolderAttempts = 1000;
const QString kDefaultConfigValue = QStringLiteral("DefaultConfig");

// Joins with the native separator; an empty folder gives a path that starts with the separator.
QString subFolder(const QString &folder, const char *name)
{
    return folder + QDir::separator() + QLatin1String(name);
}

// A missing value gives an empty string, not an error, so absent folders come out empty.
QString readOptionalString(const UserStore &store, const QString &key, const QString &name)
{
    return store.valueExists(key, name) ? store.readString(key, name) : QString();
}

// The match ignores case, so names {"Main", "Test"} with the default "test" give 1. A missing or
// unmatched default gives the first entry.
int preselectedIndex(const QStringList &names, const QString &defaultName)
{
    for (qsizetype i = 0; i < names.size(); ++i)
        if (names.at(i).compare(defaultName, Qt::CaseInsensitive) == 0)
            return int(i);
    return 0;
}

// Steps that may raise: the stored folders and this run's temporary folder.
void readConfigurationFolders(const QString &name, InstallConfigValues &values)
{
    // Everything is written into the caller's copy, so a raise here leaves the global values as
    // they were. The folders are derived before the temporary folder is created.
    const UserStore store;
    const QString key = kConfigListKey + QLatin1Char('\\') + name;
    values.CatalogDir = NormalizeDir(readOptionalString(store, key, QStringLiteral("ZXFCatalogDir")));
    values.ServerDir = NormalizeDir(readOptionalString(store, key, QStringLiteral("ZXFServerName")));
    values.ReportDir = NormalizeDir(readOptionalString(store, key, QStringLiteral("ZXFReportDir")));
    const QString tempParent = NormalizeDir(readOptionalString(store, key, QStringLiteral("ZXFTempDir")));
    DeriveConfigFolders(values);

    // An empty ZXFTempDir puts the numbered folder beside the program.
    values.TempDir = CreateRunTempDir(tempParent.isEmpty() ? QCoreApplication::applicationDirPath() : tempParent,
                                      [] { return int(QRandomGenerator::global()->bounded(kTempFolderNumbers)); });
    // LastTempDir becomes this run's folder, which WriteConfigState stores so that the next start
    // can delete it.
    values.LastTempDir = values.TempDir;
    values.ConfigName = name;
}

} // namespace

const InstallConfigValues &CurrentInstallConfig() { return g_values; }
void SetInstallConfig(const InstallConfigValues &values) { g_values = values; }

const QString &ConfigName() { return g_values.ConfigName; }
const QString &CatalogDir() { return g_values.CatalogDir; }
const QString &ServerDir() { return g_values.ServerDir; }
const QString &ReportDir() { return g_values.ReportDir; }
const QString &TempDir() { return g_values.TempDir; }
const QString &LastTempDir() { return g_values.LastTempDir; }
const QString &IniFileName() { return g_values.IniFileName; }
const QString &OrdersDir() { return g_values.OrdersDir; }
const QString &SelectionDir() { return g_values.SelectionDir; }
const QString &RecycledDir() { return g_values.RecycledDir; }
const QString &ArchiveDir() { return g_values.ArchiveDir; }
const QString &RegistryDir() { return g_values.RegistryDir; }
const QString &ExportDir() { return g_values.ExportDir; }
bool DeveloperMode() { return g_values.DeveloperMode; }
bool ShowPresentation() { return g_values.ShowPresentation; }

// Only CatalogDir and ServerDir feed the derived paths. For example, a ServerDir of "D:\Srv" gives
// OrdersDir "D:\Srv\Orders" on Windows.
void DeriveConfigFolders(InstallConfigValues &values)
{
    values.IniFileName = subFolder(values.CatalogDir, "ZXFurniture.ini");
    values.OrdersDir = subFolder(values.ServerDir, "Orders");
    values.SelectionDir = subFolder(values.ServerDir, "Selection");
    values.RecycledDir = subFolder(values.ServerDir, "Recycled");
    values.ArchiveDir = subFolder(values.ServerDir, "Archive");
    values.RegistryDir = subFolder(values.ServerDir, "Registry");
    values.ExportDir = subFolder(values.ServerDir, "Export");
}

QString CreateRunTempDir(const QString &parent, const std::function<int()> &drawNumber)
{
    const auto cannotCreate = [](const QString &folder) {
        return Error(QStringLiteral("Не удалось создать папку %1").arg(QDir::toNativeSeparators(folder)));
    };
    QDir parentDir(parent);
    // mkpath also succeeds when the parent already exists.
    if (!QDir().mkpath(parent))
        throw cannotCreate(parent);
    for (int attempt = 0; attempt < kTempFolderAttempts; ++attempt) {
        const QString name = QString::number(drawNumber());
        const QString folder = parent + QDir::separator() + name;
        // mkdir fails for a folder that exists: another run's, or the user's own.
        if (!parentDir.mkdir(name)) {
            // An existing folder means another draw. Any other mkdir failure is treated as one
            // that more draws would not cure, so it raises at once.
            if (QFileInfo::exists(folder))
                continue;
            throw cannotCreate(folder);
        }
        QFile marker(QDir(folder).filePath(kTempFolderMarker));
        // NewOnly refuses an existing marker. The folder just made is then removed again, so no
        // unmarked numbered folder is left behind.
        if (!marker.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            parentDir.rmdir(name);
            throw cannotCreate(folder);
        }
        return folder;
    }
    // Reached only when 1000 draws all hit existing folders; the message names the whole range,
    // "parent/0..999999".
    throw cannotCreate(parent + QDir::separator() + QStringLiteral("0..%1").arg(kTempFolderNumbers - 1));
}

bool DeleteTempFolder(const QString &folder)
{
    // Only a folder whose marker is a regular file is deleted. An empty path, a missing folder or
    // one without the marker returns true untouched.
    if (folder.isEmpty() || !QFileInfo(QDir(folder).filePath(kTempFolderMarker)).isFile())
        return true;
    return DeleteFolder(folder);
}

void ReadConfigState()
{
    UserStore store;
    // Creating the list key first lets the read below work on a first start, when the key does not
    // exist yet.
    store.createKey(kConfigListKey);
    g_values.LastTempDir = readOptionalString(store, kConfigListKey, kLastTempDirValue);
}

void WriteConfigState()
{
    UserStore store;
    store.writeString(kConfigListKey, kLastTempDirValue, g_values.LastTempDir);
}

ConfigChooser PreselectedConfigChooser()
{
    // names.value gives an empty string for an out-of-range index instead of failing.
    return [](const QStringList &names, int preselected, QString &chosen) {
        chosen = names.value(preselected);
        return true;
    };
}

ConfigChooser NamedConfigChooser(const QString &name)
{
    // The list and the preselection are ignored; CheckConfiguration then rejects a name whose key
    // does not exist.
    return [name](const QStringList &, int, QString &chosen) {
        chosen = name;
        return true;
    };
}

bool SelectConfiguration(const ConfigChooser &chooser, const QString &keyPath, QString &name, bool &listEmpty)
{
    const UserStore store;
    const QStringList names = store.subKeys(keyPath);
    const QString defaultName = readOptionalString(store, keyPath, kDefaultConfigValue);
    // listEmpty is set before the chooser would run, so an empty list never reaches the chooser.
    listEmpty = names.isEmpty();
    if (listEmpty)
        return false;
    QString chosen;
    if (!chooser(names, preselectedIndex(names, defaultName), chosen))
        return false;
    name = chosen;
    return true;
}

bool CheckConfiguration(const ConfigChooser &chooser)
{
    // The copy keeps the switches. The global is set to the cleared copy at once, so during the
    // choice nothing sees the old folders, and they stay empty after any failure.
    InstallConfigValues values = g_values;
    values.CatalogDir.clear();
    values.ServerDir.clear();
    values.ReportDir.clear();
    values.TempDir.clear();
    values.LastTempDir.clear();
    g_values = values;

    QString name;
    bool listEmpty = false;
    bool chosen = false;
    try {
        chosen = SelectConfiguration(chooser, kConfigListKey, name, listEmpty);
    } catch (const Error &e) {
        ShowError(QStringLiteral("Ошибка чтения системного реестра!\r\n(%1)").arg(e.message()));
        return false;
    }
    if (listEmpty) {
        ShowError(QStringLiteral("В системе не установлены пути доступа к базам данных!\r\nИнсталлируйте заново программу!"));
        return false;
    }
    if (!chosen)
        return false;

    try {
        // A backslash would address a deeper sub-key such as "Main\X", so such names are refused
        // along with empty and unlisted ones.
        if (name.isEmpty() || name.contains(QLatin1Char('\\')) || !UserStore().keyExists(kConfigListKey + QLatin1Char('\\') + name)) {
            ShowError(QStringLiteral("Ошибка открытия конфигурации %1!\r\nУказанная конфигурация не числиться в списке.")
                          .arg(name));
            return false;
        }
        readConfigurationFolders(name, values);
    } catch (const Error &e) {
        ShowError(QStringLiteral("Ошибка чтения системного реестра!\r\n(%1)").arg(e.message()));
        return false;
    }
    // The global is replaced only after every step above has succeeded.
    g_values = values;
    return true;
}

void ConfigModuleStart()
{
    g_values.DeveloperMode = FindSwitch(QStringLiteral("/developer"));
    // Presentation is on unless the "/nopresentation" switch is given.
    g_values.ShowPresentation = !FindSwitch(QStringLiteral("/nopresentation"));
    ReadConfigState();
}

void ConfigModuleEnd()
{
    try {
        WriteConfigState();
    } catch (const Error &e) {
        ShowError(e.message());
    }
    // The reset restores the defaults, so DeveloperMode becomes false and ShowPresentation becomes
    // true.
    g_values = InstallConfigValues{};
}

} // namespace zxf
