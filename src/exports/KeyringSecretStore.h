#pragma once

#include "config/SecretStore.h"

#include <optional>

namespace zxf {

// The desktop's keyring (the Secret Service of the session's D-Bus, or KWallet) through
// QtKeychain. Without a D-Bus session, as on a server or in a test run, it is not available.
class KeyringSecretStore final : public SecretStore
{
public:
    bool available() override;
    std::optional<QString> read(const QString &key) override;
    void write(const QString &key, const QString &secret) override;

private:
    std::optional<bool> m_available;
};

// Installs one keyring keeper for the whole run (the desktop program and the command-line tool).
void UseDesktopKeyring();

} // namespace zxf
