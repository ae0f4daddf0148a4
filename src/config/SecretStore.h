#pragma once

#include <QString>
#include <optional>

namespace zxf {

// A keeper of secrets outside the settings files: the desktop's keyring. The desktop program
// installs one at start; without one (the tests, a command line on a server) secrets stay
// where the settings files keep them.
class SecretStore
{
public:
    virtual ~SecretStore() = default;

    // False when no keyring can be reached (no desktop session).
    virtual bool available() = 0;
    // The secret kept under the key, or nothing. Raises zxf::Error when the keyring fails.
    virtual std::optional<QString> read(const QString &key) = 0;
    // Keeps the secret under the key; an empty secret removes the entry. Raises zxf::Error.
    virtual void write(const QString &key, const QString &secret) = 0;
};

// The process-wide keeper (not owned); nullptr when there is none.
void SetSecretStore(SecretStore *store);
SecretStore *CurrentSecretStore();

} // namespace zxf
