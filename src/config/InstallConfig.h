#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace zxf {

// The per-user key of the program and its installation configurations (one sub-key each).
inline const QString kZorvexUserKey = QStringLiteral("\\SoftWare\\Brenmar\\Zorvex\\Zavuvudiz380");
inline const QString kConfigListKey = kZorvexUserKey + QStringLiteral("\\DBConfig\\QRT");

// The values of one installation that every part of the program reads. Folders are stored
// without a trailing separator.
struct InstallConfigValues
{
    QString ConfigName;
    QString CatalogDir;
    QString ServerDir;
    QString ReportDir;
    QString TempDir;     // this run's temporary folder, also the database session's private folder
    QString LastTempDir; // before the check: the previous run's; after it: TempDir
    QString IniFileName;
    QString OrdersDir;
    QString SelectionDir;
    QString RecycledDir;
    QString ArchiveDir;
    QString RegistryDir;
    QString ExportDir;
    bool DeveloperMode = false;
    bool ShowPresentation = true;
};

// The process-wide values, set once at start by CheckConfiguration.
const InstallConfigValues &CurrentInstallConfig();
// Replaces them (the start-up check, tools and tests).
void SetInstallConfig(const InstallConfigValues &values);

const QString &ConfigName();
const QString &CatalogDir();
const QString &ServerDir();
const QString &ReportDir();
const QString &TempDir();
const QString &LastTempDir();
const QString &IniFileName();
const QString &OrdersDir();
const QString &SelectionDir();
const QString &RecycledDir();
const QString &ArchiveDir();
const QString &RegistryDir();
const QString &ExportDir();
bool DeveloperMode();
bool ShowPresentation();

// Fills the folder values that follow from the three stored ones (ini file, orders, ...).
void DeriveConfigFolders(InstallConfigValues &values);

// Makes this run's temporary folder: parent (created with its missing parents) + "/" + a
// number drawn in 0..999999. The folder is created afresh, never taken over: a number whose
// folder exists is drawn again. A marker file inside tells the folder as one this program
// made. Raises zxf::Error when no folder can be made.
QString CreateRunTempDir(const QString &parent, const std::function<int()> &drawNumber);
// Deletes the folder with everything in it when it is a temporary folder this program made
// (it holds the marker); any other folder, and a missing one, is left alone and gives true.
// A failure is shown as DeleteFolder shows it.
bool DeleteTempFolder(const QString &folder);

// The previous run's temporary folder ("ZXFLastTempDir"); empty when none was stored.
void ReadConfigState();
// Stores LastTempDir as "ZXFLastTempDir", so the next start can delete it.
void WriteConfigState();

// Lets the user pick a configuration: the names in stored order and the index to preselect.
// Returns true with the chosen name on OK, false on cancel. The desktop program shows
// TConfigListDlg; the command-line tool takes the preselected or a named entry.
using ConfigChooser = std::function<bool(const QStringList &names, int preselected, QString &chosen)>;
ConfigChooser PreselectedConfigChooser();
// Chooses the given name as typed, whether or not it is in the list.
ConfigChooser NamedConfigChooser(const QString &name);

// Offers the sub-keys of keyPath; listEmpty is set when there are none (then nothing is shown).
bool SelectConfiguration(const ConfigChooser &chooser, const QString &keyPath, QString &name, bool &listEmpty);

// The start-up check: choose a configuration, derive every folder, create this run's
// temporary folder. Reports failures through ShowError; true when everything is set.
bool CheckConfiguration(const ConfigChooser &chooser);

// Module start: the command-line switches and ReadConfigState. Module end: WriteConfigState
// (a failure is shown, not raised) and all values cleared.
void ConfigModuleStart();
void ConfigModuleEnd();

} // namespace zxf
