#pragma once

#include "config/InstallConfig.h"

#include <functional>
#include <memory>

namespace zxf {

class TDM;
class TMainForm;
class TSplashForm;

// What the start-up takes from outside: how the configuration is chosen, how the firm data
// is completed, and the notification service's endpoint list (empty: notification off).
struct StartupOptions
{
    ConfigChooser chooser;               // the configuration dialog when empty
    std::function<bool()> firmDialog;    // the firm requisites dialog when empty
    QString notifyEndpointList;
    int notifyTimeoutMs = 30000;
    bool showMainWindow = true;
};

// The program's run from the first step to the last: previous temporary folder, configuration,
// firm settings and their completeness, the notification session, the data module and the
// main window under the splash window; after the main window has closed, the session close,
// the settings written back and the databases closed. Every failure before the message loop
// ends the run in order, with its message.
class StartupSequence
{
public:
    explicit StartupSequence(StartupOptions options = {});
    ~StartupSequence();
    StartupSequence(const StartupSequence &) = delete;
    StartupSequence &operator=(const StartupSequence &) = delete;

    // Start-up up to the interactive main window. False when the run ends before it (the
    // user has been told); the shutdown steps that apply have then run.
    bool start();
    TMainForm *mainForm() const { return m_mainForm.get(); }
    // The shutdown after the main window has closed (also when it never existed).
    void finish();

    // The whole run: start, the message loop, finish. The process's exit code.
    int run();

    // Where the start-up ended (tests): the last state reached.
    enum class State { NotStarted, ConfigurationChosen, SettingsLoaded, SessionOpen, FormsBuilt, Finished };
    State state() const { return m_state; }

private:
    bool loadFirmSettings();
    void openNotificationSession();
    void buildForms();
    void closeNotificationSession();

    StartupOptions m_options;
    State m_state = State::NotStarted;
    bool m_sessionOpen = false;
    std::unique_ptr<TDM> m_dm;
    std::unique_ptr<TMainForm> m_mainForm;
};

// The desktop program's main: module start (switches, previous temporary folder), the
// sequence, module end (the configuration state written back).
int RunDesktopProgram(StartupOptions options = {});

} // namespace zxf
