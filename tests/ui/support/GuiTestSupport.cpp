#include "GuiTestSupport.h"

#include "catalog/CatalogImport.h"
#include "catalog/DM.h"
#include "catalog/NamedDatabase.h"
#include "config/InstallConfig.h"
#include "config/Setup.h"
#include "core/IniFile.h"
#include "core/UserStore.h"
#include "orders/RegistryDatabase.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDir>
#include <QTimer>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace zxf::test {

namespace {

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
    static QTemporaryDir cache;
    static bool imported = false;
    const QString folder = cache.filePath(QStringLiteral("catalog"));
    if (!imported) {
        copyFolder(QStringLiteral(ZXF_TEST_SOURCE_DIR "/data/demo/catalog"), folder);
        CatalogImport::run(folder, folder, false);
        imported = true;
    }
    return folder;
}

} // namespace

DemoInstallation::DemoInstallation()
{
    DialogMessageSink::takeBoxes(); // boxes of an earlier test are not this one's
    copyFolder(importedDemoCatalog(), catalogDir());
    QDir().mkpath(QDir(dataDir()).filePath(QStringLiteral("Registry")));
    QDir().mkpath(m_dir.filePath(QStringLiteral("reports")));
    QDir().mkpath(m_dir.filePath(QStringLiteral("temp")));
    UserStore store;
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
    ASSERT_TRUE(CheckConfiguration(NamedConfigChooser(QStringLiteral("Demo"))));
    ASSERT_TRUE(CreateSetup().Loaded);
    const QSqlDatabase catalog = NamedDatabase::openConfigured(NamedDatabaseId::Catalog);
    const QSqlDatabase registry =
        RegistryDatabase::Open(RegistryDatabase::ForCurrentConfig(), QStringLiteral("ZOVA_Registry"));
    m_dm = std::make_unique<TDM>(catalog, registry);
    ASSERT_TRUE(m_dm->OpenCatalogTables());
    m_open = true;
}

void DemoInstallation::close()
{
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

void WhenModalOpens(std::function<void(QDialog *)> answer, int timeoutMs)
{
    auto *timer = new QTimer;
    auto deadline = std::make_shared<QDeadlineTimer>(timeoutMs);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, deadline, answer] {
        if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
            timer->deleteLater();
            answer(dialog);
            return;
        }
        if (deadline->hasExpired()) {
            timer->deleteLater();
            ADD_FAILURE() << "no modal dialog opened";
        }
    });
    timer->start(10);
}

QStringList TakeBoxTexts()
{
    QStringList texts;
    for (const auto &box : DialogMessageSink::takeBoxes())
        texts << box.text;
    return texts;
}

bool WaitFor(const std::function<bool()> &done, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(10);
    }
    return true;
}

} // namespace zxf::test
