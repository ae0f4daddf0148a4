// The six exported calls. Every one catches whatever happens inside: nothing but plain values
// crosses the library boundary.
#include "signalis/signalis.h"

#include "signalis/AnsiText.h"
#include "signalis/DtoJson.h"
#include "signalis/HttpClient.h"
#include "signalis/Signalis.h"
#include "signalis/SignalisLog.h"

#include <mutex>

using namespace zxf;

namespace {

// Library-wide state. libcurl and the log writer are set up before this is built, so this is
// destroyed first when the library unloads: the instance stops its workers while libcurl, its
// TLS library and the log are still there.
struct ModuleState
{
    std::mutex mutex;
    std::shared_ptr<TSignalis> GlobalSignalis;
    QByteArray lastPostReply; // owned text returned by _NotifyExecutePost
    QString LogFileName;
    bool FLoggingOn = false; // module logger switch; nothing turns it on
};

ModuleState &State()
{
    HttpClient::GlobalInit();
    SignalisLog::Prepare();
    static ModuleState state;
    return state;
}

std::shared_ptr<TSignalis> Instance()
{
    ModuleState &state = State();
    std::lock_guard lock(state.mutex);
    return state.GlobalSignalis;
}

void ModuleLogMessage(const QString &message)
{
    ModuleState &state = State();
    QString fileName;
    {
        std::lock_guard lock(state.mutex);
        if (!state.FLoggingOn)
            return;
        if (state.LogFileName.isEmpty())
            state.LogFileName = SignalisLog::DefaultFileName();
        fileName = state.LogFileName;
    }
    SignalisLog::Append(fileName, message);
}

void ModuleLogException(const std::exception *error)
{
    try {
        ModuleLogMessage(error != nullptr ? QString::fromUtf8(error->what())
                                          : QStringLiteral("Unknown error"));
    } catch (...) {
    }
}

QString Text(const char *data, uint32_t length)
{
    return FromAnsi(data, static_cast<qsizetype>(length));
}

const char *EmptyText() { return ""; }

} // namespace

extern "C" {

SIGNALIS_EXPORT bool SIGNALIS_CALL _InitSignalis(const char *baseUrl, uint32_t baseUrlLength,
                                                 const char *configPath,
                                                 uint32_t configPathLength, int32_t timeoutMs,
                                                 bool loggingOn)
{
    try {
        const QString address = Text(baseUrl, baseUrlLength);
        const QString path = Text(configPath, configPathLength);
        if (Instance())
            return false;
        auto instance = std::make_shared<TSignalis>(address, timeoutMs, loggingOn);
        instance->SetConfigPath(path);
        ModuleState &state = State();
        std::lock_guard lock(state.mutex);
        if (state.GlobalSignalis)
            return false;
        state.GlobalSignalis = std::move(instance);
        return true;
    } catch (const std::exception &error) {
        ModuleLogException(&error);
    } catch (...) {
        ModuleLogException(nullptr);
    }
    return false;
}

SIGNALIS_EXPORT void SIGNALIS_CALL _FreeSignalis(void)
{
    // The news window is the only thing freed here; the service instance stays for the
    // posts that follow (the session-close event) until the library unloads.
}

SIGNALIS_EXPORT const char *SIGNALIS_CALL _NotifyExecutePost(const char *endpoint,
                                                             uint32_t endpointLength,
                                                             const char *requestJson,
                                                             uint32_t requestJsonLength,
                                                             TNotifyOffsets offsets)
{
    try {
        const QString endpointName = Text(endpoint, endpointLength);
        auto request = ReadRequestDTO(Text(requestJson, requestJsonLength));
        const std::shared_ptr<TSignalis> instance = Instance();
        if (!instance || !request)
            return EmptyText();
        std::shared_ptr<const TResponseAPP_DTO> reply;
        if (!instance->ExecutePost(endpointName,
                                   std::make_shared<const TRequestDTO>(std::move(*request)),
                                   offsets, &reply)
            || !reply)
            return EmptyText();
        QByteArray text = ToAnsi(WriteReplyForm(*reply));
        ModuleState &state = State();
        std::lock_guard lock(state.mutex);
        state.lastPostReply = std::move(text);
        return state.lastPostReply.constData();
    } catch (const std::exception &error) {
        ModuleLogException(&error);
    } catch (...) {
        ModuleLogException(nullptr);
    }
    return EmptyText();
}

SIGNALIS_EXPORT bool SIGNALIS_CALL _NotifyExecutePost_Async(
    const char *endpoint, uint32_t endpointLength, const char *requestJson,
    uint32_t requestJsonLength, TNotifyOffsets offsets, TAsyncRequestCallBack completionHandler)
{
    try {
        const QString endpointName = Text(endpoint, endpointLength);
        const QString requestText = Text(requestJson, requestJsonLength);
        const std::shared_ptr<TSignalis> instance = Instance();
        if (!instance)
            return false;
        instance->ExecutePostAsync_AppDTO(endpointName, requestText, offsets, completionHandler);
        return true;
    } catch (const std::exception &error) {
        ModuleLogException(&error);
    } catch (...) {
        ModuleLogException(nullptr);
    }
    return false;
}

SIGNALIS_EXPORT void SIGNALIS_CALL _ShowDllNewsListFormModal(uint8_t typeOfNews,
                                                             bool dialogFrame, bool stayOnTop)
{
    (void)typeOfNews;
    (void)dialogFrame;
    (void)stayOnTop;
    // Without a service instance there is nothing to show. The news window itself is built
    // with the library's widgets; this build has none, so the call ends here.
}

SIGNALIS_EXPORT void SIGNALIS_CALL _ShowDllUpdateFormModal(void)
{
    // As above: the update offer needs the library's widgets.
}

} // extern "C"
