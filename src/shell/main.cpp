/*
 * Starts the desktop program: the application object first, then the desktop environment and the
 * keyring, then the startup sequence with the notification endpoint list address.
 */
#include "exports/KeyringSecretStore.h"
#include "notifyclient/NotifyUtilsAPI.h"
#include "ui/shell/DesktopApplication.h"
#include "ui/shell/StartupSequence.h"

int main(int argc, char **argv)
{
    zxf::TDesktopApplication app(argc, argv);
    zxf::InitDesktopEnvironment();
    zxf::UseDesktopKeyring(); // the FTP password of the firm settings
    zxf::StartupOptions options;
    options.notifyEndpointList = zxf::NotifyEndpointListAddress();
    return zxf::RunDesktopProgram(options);
}
