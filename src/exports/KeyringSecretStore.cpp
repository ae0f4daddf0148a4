/*
 * Keeps secrets in the desktop keyring through QtKeychain, under one fixed service name. Each call
 * runs its job to the end on the calling thread with a local event loop. available() caches
 * whether a session bus and a known secret service exist. Reading a missing entry gives no value,
 * and writing an empty secret deletes the entry. UseDesktopKeyring installs one instance for the
 * whole process through SetSecretStore.
 */
#include "exports/KeyringSecretStore.h"

#include "core/Error.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QEventLoop>
#include <qt6keychain/keychain.h>

namespace zxf {

namespace {

const QString kService = QStringLiteral("Zorvex");

// Only an existing session bus is asked: connecting without one would try to start a bus.
bool sessionBusExists()
{
    return !qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS");
}

bool keyringServiceReachable()
{
    // A connected bus counts only when the secret service, KWallet 5 or KWallet 6 is running or
    // can be started on demand.
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || bus.interface() == nullptr)
        return false;
    QDBusConnectionInterface *names = bus.interface();
    const QStringList activatable = names->activatableServiceNames().value();
    for (const QString &service : {QStringLiteral("org.freedesktop.secrets"), QStringLiteral("org.kde.kwalletd5"),
                                   QStringLiteral("org.kde.kwalletd6")})
        if (names->isServiceRegistered(service).value() || activatable.contains(service))
            return true;
    return false;
}

// Runs a keychain job to its end on the calling thread.
void runJob(QKeychain::Job &job)
{
    // Auto-delete is off because the job belongs to the caller's stack frame; the local loop
    // processes events until finished quits it.
    job.setAutoDelete(false);
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    job.start();
    loop.exec();
}

} // namespace

bool KeyringSecretStore::available()
{
    // Checked once per object; because m_available is an optional, a false answer is cached too.
    if (!m_available)
        m_available = sessionBusExists() && keyringServiceReachable();
    return *m_available;
}

std::optional<QString> KeyringSecretStore::read(const QString &key)
{
    QKeychain::ReadPasswordJob job(kService);
    job.setKey(key);
    runJob(job);
    // A missing entry is an ordinary case, returned as nullopt rather than raised.
    if (job.error() == QKeychain::EntryNotFound)
        return std::nullopt;
    if (job.error() != QKeychain::NoError)
        throw Error(job.errorString());
    return job.textData();
}

void KeyringSecretStore::write(const QString &key, const QString &secret)
{
    // An empty secret removes the entry; an entry that is already absent is not an error.
    if (secret.isEmpty()) {
        QKeychain::DeletePasswordJob job(kService);
        job.setKey(key);
        runJob(job);
        if (job.error() != QKeychain::NoError && job.error() != QKeychain::EntryNotFound)
            throw Error(job.errorString());
        return;
    }
    QKeychain::WritePasswordJob job(kService);
    job.setKey(key);
    job.setTextData(secret);
    runJob(job);
    if (job.error() != QKeychain::NoError)
        throw Error(job.errorString());
}

void UseDesktopKeyring()
{
    // Being a function-local static, the object passed to SetSecretStore stays valid for the rest
    // of the program.
    static KeyringSecretStore keyring;
    SetSecretStore(&keyring);
}

} // namespace zxf
