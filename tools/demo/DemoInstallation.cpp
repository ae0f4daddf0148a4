/*
 * Builds a demo installation for tests from a catalog that is imported once and then copied, plus
 * data and temp folders, the demo reports, and a user store entry that makes Demo the default
 * configuration. open then chooses that configuration, creates the settings and opens the
 * databases and the data module, in that order. close undoes all of this, so the next installation
 * starts clear.
 */
#include "DemoInstallation.h"

#include "catalog/CatalogImport.h"
#include "catalog/DM.h"
#include "catalog/NamedDatabase.h"
#include "config/InstallConfig.h"
#include "config/Setup.h"
#include "core/Error.h"
#include "core/IniFile.h"
#include "core/UserStore.h"
#include "orders/RegistryDatabase.h"

#include <QDir>

namespace zxf {

namespace {

// Copies recursively. QFile::copy does not overwrite, so files already at the target stay.
void copyFolder(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    const QDir source(from);
    for (const QFileInfo &entry : source.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString target = QDir(to).filePath(entry.fileName());
        if (entry.isDir())
            copyFolder(entry.filePath(), target);
        else
            QFile::copy(entry.filePath(), target);
    }
}

// The demo catalog is imported once per test binary and copied for each installation.
QString importedDemoCatalog()
{
    // The static folder and flag make the import run on the first call only; the folder is removed
    // when the program exits.
    static QTemporaryDir cache;
    static bool imported = false;
    const QString folder = cache.filePath(QStringLiteral("catalog"));
    if (!imported) {
        copyFolder(QStringLiteral(ZXF_DEMO_SOURCE_DIR "/catalog"), folder);
        CatalogImport::run(folder, folder, false);
        imported = true;
    }
    return folder;
}

} // namespace

OffscreenPrivateRun::OffscreenPrivateRun()
{
    // An existing platform choice is kept; otherwise the tests run offscreen. The user store path
    // is moved into this object's own folder.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("ZXF_USER_STORE", m_store.filePath(QStringLiteral("userstore.json")).toUtf8());
}

DemoInstallation::DemoInstallation()
{
    copyFolder(importedDemoCatalog(), catalogDir());
    QDir().mkpath(QDir(dataDir()).filePath(QStringLiteral("Registry")));
    copyFolder(QStringLiteral(ZXF_DEMO_SOURCE_DIR "/reports"), m_dir.filePath(QStringLiteral("reports")));
    QDir().mkpath(m_dir.filePath(QStringLiteral("temp")));
    UserStore store;
    // The store file is deleted first, so no configuration from an earlier installation survives.
    QFile::remove(store.filePath());
    const QString key = kConfigListKey + QStringLiteral("\\Demo");
    store.writeString(key, QStringLiteral("ZXFCatalogDir"), catalogDir());
    store.writeString(key, QStringLiteral("ZXFServerName"), dataDir());
    store.writeString(key, QStringLiteral("ZXFReportDir"), m_dir.filePath(QStringLiteral("reports")));
    store.writeString(key, QStringLiteral("ZXFTempDir"), m_dir.filePath(QStringLiteral("temp")));
    store.writeString(kConfigListKey, QStringLiteral("DefaultConfig"), QStringLiteral("Demo"));
}

DemoInstallation::~DemoInstallation()
{
    close();
}

QString DemoInstallation::catalogDir() const { return m_dir.filePath(QStringLiteral("catalog")); }
QString DemoInstallation::iniFile() const { return QDir(catalogDir()).filePath(QStringLiteral("ZXFurniture.ini")); }
QString DemoInstallation::dataDir() const { return m_dir.filePath(QStringLiteral("data")); }

void DemoInstallation::setIniValue(const QString &section, const QString &key, const QString &value)
{
    IniFile ini(iniFile());
    ini.WriteString(section, key, value);
    ini.save();
}

void DemoInstallation::open()
{
    // Each step needs the one before it: the chooser sets the current configuration from which the
    // settings and the configured databases are read.
    if (!CheckConfiguration(NamedConfigChooser(QStringLiteral("Demo"))))
        throw Error(QStringLiteral("The demo configuration could not be chosen"));
    if (!CreateSetup().Loaded)
        throw Error(QStringLiteral("The demo ini file is missing"));
    const QSqlDatabase catalog = NamedDatabase::openConfigured(NamedDatabaseId::Catalog);
    // The report database is created when missing; only the catalog must already exist.
    NamedDatabase::openConfigured(NamedDatabaseId::Report, NamedDatabase::Missing::Create);
    const QSqlDatabase registry =
        RegistryDatabase::Open(RegistryDatabase::ForCurrentConfig(), QStringLiteral("ZOVA_Registry"));
    m_dm = std::make_unique<TDM>(catalog, registry);
    if (!m_dm->OpenCatalogTables())
        throw Error(QStringLiteral("The demo catalog tables could not be opened"));
    m_open = true;
}

void DemoInstallation::close()
{
    // This guard makes a close before open, or a second close, do nothing. The data module is
    // released before its databases are closed.
    if (!m_open)
        return;
    m_open = false;
    m_dm.reset();
    NamedDatabase::closeAll();
    RegistryDatabase::Close(QStringLiteral("ZOVA_Registry"));
    if (SetupExists())
        FreeSetup();
    SetInstallConfig({});
}

} // namespace zxf
