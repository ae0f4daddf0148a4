/*
 * Connects the program to the notification library, which is bound at run time from the first
 * loadable candidate file. InitNotifyUtils loads the read-marks from the user store and starts the
 * library. Posts turn the request into JSON in the ANSI code page and hand the library
 * pointer-and-length pairs. A synchronous post returns a fresh reply record. Asynchronous posts
 * end in OnNotifyCompleted, which refills the shared reply under the mutex that the accessor
 * functions also take. Each call into the library is guarded by a bound check or a fresh binding,
 * so without the library posts fail quietly.
 */
#include "notifyclient/NotifyUtilsAPI.h"

#include "core/Error.h"
#include "core/UserStore.h"
#include "notifyclient/SignalisBinding.h"
#include "signalis/AnsiText.h"

#include <QCoreApplication>
#include <QDir>
#include <algorithm>
#include <cstring>
#include <limits>
#include <mutex>

namespace zxf {

TRequestDTO GlobalRequestDTO;
// Both marks are -1, the value RegReadInteger gives for a missing entry, until InitNotifyUtils
// reads the stored ones.
TNotifyOffsets GlobalNotifyOffsets{-1, -1};

namespace {

// Without a reply the news timer fires every 300 seconds; a reply asking for less than 10 seconds
// is raised to 10.
constexpr int NoReplyTimerSeconds = 300;
constexpr int MinTimerSeconds = 10;
// The largest period whose milliseconds still fit the timer's signed 32-bit interval.
constexpr int MaxTimerSeconds = std::numeric_limits<int>::max() / 1000;

// The reply shared with the library's worker threads. Never destroyed: a handler that is
// still running while the process exits must find a valid lock.
struct ReplyState
{
    std::mutex mutex;
    std::unique_ptr<TResponseAPP_DTO> reply;
};

ReplyState &Reply()
{
    // The function-local static is initialised once even when threads race, so the first caller
    // from any thread creates the one shared state.
    static auto *state = new ReplyState;
    return *state;
}

SignalisBinding &Binding()
{
    // One binding serves the whole process; every function here reaches the library only through
    // it.
    static SignalisBinding binding;
    return binding;
}

bool BindFirstAvailable()
{
    // The search stops at the first file that loads and has every call; later candidates are not
    // tried.
    for (const QString &candidate : SignalisLibraryCandidates()) {
        if (BindSignalisLibrary(candidate))
            return true;
    }
    return false;
}

// The library receives each string as a data pointer plus this byte count.
uint32_t Length(const QByteArray &text) { return static_cast<uint32_t>(text.size()); }

} // namespace

QStringList SignalisLibraryCandidates()
{
    QStringList candidates;
    // The environment override comes first, so it is tried before the installed file.
    const QString configured = qEnvironmentVariable("ZXF_SIGNALIS_LIBRARY");
    if (!configured.isEmpty())
        candidates << configured;
    // The folder beside the program is offered only once a QCoreApplication exists, since
    // applicationDirPath needs one.
    if (QCoreApplication::instance() != nullptr)
        candidates << QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("signalis"));
#ifdef ZXF_SIGNALIS_BUILD_FILE
    candidates << QStringLiteral(ZXF_SIGNALIS_BUILD_FILE);
#endif
    // The bare name leaves completion and the search to QLibrary and the system's search path.
    candidates << QStringLiteral("signalis");
    return candidates;
}

bool BindSignalisLibrary(const QString &filePath) { return Binding().load(filePath); }

void UnbindSignalisLibrary() { Binding().unload(); }

bool SignalisLibraryBound() { return Binding().isLoaded(); }

QString NotifyEndpointListAddress()
{
    try {
        const UserStore store;
        const QString key = QStringLiteral("\\SoftWare\\Brenmar\\Zorvex\\Zavuvudiz380");
        // Only a string value counts; a missing value or one of another type gives the empty
        // address.
        if (store.valueType(key, NotifyURLListValue) == UserStore::ValueType::String)
            return store.readString(key, NotifyURLListValue).trimmed();
    } catch (const Error &) {
        // A damaged store has been reported where it is read for the configuration.
    }
    return QString();
}

bool InitNotifyUtils(const QString &endpointListAddress, const QString &registryKeyPath,
                     int timeoutMs, bool loggingOn)
{
    // The read-marks are loaded before the address check, so they hold the stored values even when
    // notification stays off, and FreeNotifyUtils writes them back unchanged.
    GlobalNotifyOffsets.general = RegReadInteger(registryKeyPath, OffsetGeneralInfoValue);
    GlobalNotifyOffsets.personal = RegReadInteger(registryKeyPath, OffsetPersonalInfoValue);
    if (endpointListAddress.trimmed().isEmpty())
        return false;
    if (!SignalisLibraryBound() && !BindFirstAvailable())
        return false;
    // The converted byte arrays must live until the call returns, because only their data pointers
    // reach the library.
    const QByteArray address = ToAnsi(endpointListAddress);
    const QByteArray keyPath = ToAnsi(registryKeyPath);
    return Binding().InitSignalis(address.constData(), Length(address), keyPath.constData(),
                                  Length(keyPath), timeoutMs, loggingOn);
}

void FreeNotifyUtils(const QString &registryKeyPath)
{
    // The marks are written even when no library is bound, so the read state survives a run
    // without notification.
    RegWriteInteger(registryKeyPath, OffsetGeneralInfoValue, GlobalNotifyOffsets.general);
    RegWriteInteger(registryKeyPath, OffsetPersonalInfoValue, GlobalNotifyOffsets.personal);
    if (SignalisLibraryBound())
        Binding().FreeSignalis();
}

std::unique_ptr<TResponseAPP_DTO> PostRequest(const QString &endpoint, const TRequestDTO &request,
                                              TNotifyOffsets offsets)
{
    try {
        if (!SignalisLibraryBound())
            return nullptr;
        const QByteArray name = ToAnsi(endpoint);
        const QByteArray text = ToAnsi(request.RequestToJSON());
        const char *reply = Binding().NotifyExecutePost(name.constData(), Length(name),
                                                        text.constData(), Length(text), offsets);
        // A null or empty reply string counts as a failed post and gives no record.
        const qsizetype length = reply != nullptr ? qsizetype(std::strlen(reply)) : 0;
        if (length == 0)
            return nullptr;
        auto record = std::make_unique<TResponseAPP_DTO>();
        record->FromJSON(FromAnsi(reply, length));
        return record;
    } catch (const std::exception &) {
        return nullptr;
    }
}

bool PostRequestAsync(const QString &endpoint, const TRequestDTO &request, int generalOffset,
                      int personalOffset, TAsyncRequestCallBack completionHandler)
{
    try {
        if (!SignalisLibraryBound())
            return false;
        const QByteArray name = ToAnsi(endpoint);
        const QByteArray text = ToAnsi(request.RequestToJSON());
        // The two marks are packed into TNotifyOffsets as general, then personal.
        return Binding().NotifyExecutePostAsync(name.constData(), Length(name), text.constData(),
                                                Length(text), {generalOffset, personalOffset},
                                                completionHandler);
    } catch (const std::exception &) {
        return false;
    }
}

void ShowNewsList(TTypeOfNews kind, bool dialogFrame, bool stayOnTop)
{
    if (SignalisLibraryBound())
        Binding().ShowDllNewsListFormModal(static_cast<uint8_t>(kind), dialogFrame, stayOnTop);
}

int RegReadInteger(const QString &keyPath, const QString &valueName)
{
    const UserStore store;
    // A missing value reads as -1; for example, a first run starts both read-marks at -1.
    if (!store.valueExists(keyPath, valueName))
        return -1;
    return store.readInteger(keyPath, valueName);
}

void RegWriteInteger(const QString &keyPath, const QString &valueName, int value)
{
    UserStore store;
    store.writeInteger(keyPath, valueName, value);
}

void SIGNALIS_CALL OnNotifyCompleted(bool ASuccess, const char *AResponseAppDTOString,
                                     const char * /*AError*/)
{
    // A failed post or a null string leaves the current reply as it was.
    if (!ASuccess || AResponseAppDTOString == nullptr)
        return;
    try {
        // The text is converted before the lock is taken, so the lock covers only the refill.
        const QString text = FromAnsi(AResponseAppDTOString, qsizetype(std::strlen(AResponseAppDTOString)));
        ReplyState &state = Reply();
        std::lock_guard lock(state.mutex);
        // When no reply is set, either before SetGlobalResponseAPP_DTO or after
        // FreeGlobalResponseAPP_DTO, the result is dropped.
        if (state.reply)
            state.reply->FromJSON(text);
    } catch (...) {
        // Nothing may travel back into the library's thread.
    }
}

void SetGlobalResponseAPP_DTO(std::unique_ptr<TResponseAPP_DTO> reply)
{
    ReplyState &state = Reply();
    std::lock_guard lock(state.mutex);
    // The swap moves the old reply into the parameter, which destroys it when the function ends; a
    // handler waiting on the mutex then sees the new one.
    state.reply.swap(reply);
}

void FreeGlobalResponseAPP_DTO() { SetGlobalResponseAPP_DTO(nullptr); }

void WithGlobalResponseAPP_DTO(const std::function<void(TResponseAPP_DTO *)> &use)
{
    ReplyState &state = Reply();
    std::lock_guard lock(state.mutex);
    // The mutex is held for the whole call of use, so completion handlers wait until it returns.
    use(state.reply.get());
}

int NewsTimerInterval(const TResponseAPP_DTO *reply)
{
    if (reply == nullptr)
        return NoReplyTimerSeconds * 1000;
    // Examples: timerInterval 3 becomes 10 seconds, or 10000 ms; 60 gives 60000 ms. The upper
    // bound, 2147483 seconds, gives 2147483000 ms.
    const int seconds = std::clamp(reply->user_data.timerInterval, MinTimerSeconds, MaxTimerSeconds);
    return seconds * 1000;
}

int NewsTimerInterval()
{
    int interval = 0;
    // The reply is read under the lock; without one the result is 300000 ms.
    WithGlobalResponseAPP_DTO([&](TResponseAPP_DTO *reply) { interval = NewsTimerInterval(reply); });
    return interval;
}

} // namespace zxf
