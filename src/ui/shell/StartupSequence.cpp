#include "ui/shell/StartupSequence.h"

#include "catalog/DM.h"
#include "catalog/NamedDatabase.h"
#include "config/Setup.h"
#include "core/Error.h"
#include "core/Messages.h"
#include "notifyclient/NotifyUtilsAPI.h"
#include "notifyclient/SessionRequest.h"
#include "orders/RegistryDatabase.h"
#include "ui/common/DesktopFitting.h"
#include "ui/common/Guarded.h"
#include "ui/config/FirmInfoDlg.h"
#include "ui/shell/ConfigListDlg.h"
#include "ui/shell/MainForm.h"
#include "ui/shell/SplashForm.h"

#include <QApplication>

namespace zxf {

namespace {

const QString kRegistryConnection = QStringLiteral("ZOVA_Registry");

} // namespace

StartupSequence::StartupSequence(StartupOptions options) : m_options(std::move(options))
{
    if (!m_options.chooser)
        m_options.chooser = TConfigListDlg::Chooser();
    if (!m_options.firmDialog)
        m_options.firmDialog = [] { return ShowFirmDialog(); };
}

StartupSequence::~StartupSequence()
{
    finish();
}

bool StartupSequence::start()
{
    try {
        // 1. The previous run's temporary folder goes, silently, when this program made it;
        // a failure is shown by the delete.
        if (!LastTempDir().isEmpty())
            DeleteTempFolder(LastTempDir());

        // 2. The configuration; the check has told the user why when it fails.
        if (!CheckConfiguration(m_options.chooser))
            return false;
        m_state = State::ConfigurationChosen;

        // 3, 4. The firm settings, complete.
        if (!loadFirmSettings())
            return false;
        m_state = State::SettingsLoaded;
    } catch (...) {
        FreeSetup();
        ShowCurrentException();
        return false;
    }

    // 5, 6. From here on the session is closed again whatever happens.
    try {
        openNotificationSession();
        m_state = State::SessionOpen;
        // 7. Data module and main window under the splash window; a failure is shown and the
        // loop runs with what exists.
        buildForms();
    } catch (...) {
        ShowCurrentException();
    }
    if (!m_mainForm) {
        finish();
        return false;
    }
    m_state = State::FormsBuilt;
    return true;
}

bool StartupSequence::loadFirmSettings()
{
    TzxfSetup &setup = CreateSetup();
    if (!setup.Loaded) {
        ShowWarning(QStringLiteral(
            "Не найден файл конфигурации! Переустановите программу или произведите настройку вручную!"));
        FreeSetup();
        return false;
    }
    const QString incomplete = setup.IncompleteFirmDataMessage();
    if (incomplete.isEmpty())
        return true;
    ShowWarning(incomplete);
    if (m_options.firmDialog())
        ShowWarning(QStringLiteral("Необходимо перезапустить программу!"));
    FreeSetup(); // writes what the dialog changed
    return false;
}

void StartupSequence::openNotificationSession()
{
    InitNotifyUtils(m_options.notifyEndpointList, NotifyConfigPath, m_options.notifyTimeoutMs, false);
    m_sessionOpen = true;
    const TzxfSetup &setup = Setup();
    GlobalRequestDTO = MakeSessionRequest({setup.FirmName, setup.Address, setup.PhoneList(), setup.EMail});
    GlobalRequestDTO.current_event = TTypeOfRequestEvent::teOpenSession;
    // No reply (no service, no library) only means a run without news.
    SetGlobalResponseAPP_DTO(PostRequest(QString(), GlobalRequestDTO, GlobalNotifyOffsets));
}

void StartupSequence::buildForms()
{
    auto splash = std::make_unique<TSplashForm>();
    try {
        if (m_options.showMainWindow) {
            splash->show();
            splash->repaint();
        }
        splash->setProgress(0);
        splash->setStatus(QStringLiteral("Загрузка системы..."));
        splash->setProgress(2);
        QApplication::setApplicationName(QStringLiteral("Zorvex ФУРНИТУРА"));

        // The three named databases, then the data module on them.
        const QSqlDatabase catalog = NamedDatabase::openConfigured(NamedDatabaseId::Catalog);
        const QSqlDatabase registry = RegistryDatabase::Open(RegistryDatabase::ForCurrentConfig(), kRegistryConnection);
        NamedDatabase::openConfigured(NamedDatabaseId::Report, NamedDatabase::Missing::Create);
        m_dm = std::make_unique<TDM>(catalog, registry);
        LoadDesktopCatalog(); // the fitting engine's copy of the catalog
        splash->setProgress(20);

        m_mainForm = std::make_unique<TMainForm>();
        splash->setProgress(40);

        m_mainForm->InitMainWindow();
        if (m_options.showMainWindow)
            m_mainForm->show();
        splash->setProgress(100);
    } catch (...) {
        splash.reset();
        throw;
    }
}

void StartupSequence::closeNotificationSession()
{
    if (!m_sessionOpen)
        return;
    m_sessionOpen = false;
    try {
        FreeNotifyUtils(NotifyConfigPath);
    } catch (...) {
        ShowCurrentException();
    }
    GlobalRequestDTO.current_event = TTypeOfRequestEvent::teCloseSession;
    PostRequest(QString(), GlobalRequestDTO, GlobalNotifyOffsets); // the reply is not needed
    FreeGlobalResponseAPP_DTO();
}

void StartupSequence::finish()
{
    if (m_state == State::Finished)
        return;
    // Windows and models go before the databases they read.
    m_mainForm.reset();
    m_dm.reset();
    if (m_state >= State::ConfigurationChosen) {
        NamedDatabase::closeAll();
        RegistryDatabase::Close(kRegistryConnection);
    }
    closeNotificationSession();
    if (SetupExists())
        Guarded([] { FreeSetup(); });
    m_state = State::Finished;
}

int StartupSequence::run()
{
    if (start())
        QApplication::exec();
    finish();
    return 0;
}

int RunDesktopProgram(StartupOptions options)
{
    ConfigModuleStart();
    int code = 0;
    {
        StartupSequence sequence(std::move(options));
        code = sequence.run();
    }
    ConfigModuleEnd();
    return code;
}

} // namespace zxf
