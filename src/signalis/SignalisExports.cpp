// The six exported calls. Every one catches whatever happens inside: nothing but plain values
// crosses the library boundary.
#include "signalis/signalis.h"

#include "signalis/AnsiText.h"
#include "signalis/DtoJson.h"
#include "signalis/HttpClient.h"
#include "signalis/IgnoredVersion.h"
#include "signalis/NewsListDlg.h"
#include "signalis/Signalis.h"
#include "signalis/SignalisLog.h"
#include "signalis/UpdateInfoDlg.h"
#include "signalis/ViewEvent.h"

#include <QApplication>
#include <QPointer>
#include <QThread>
#include <mutex>

using namespace zxf;

namespace {

// Library-wide state. libcurl and the log writer are set up before this is built, so this is
// destroyed first when the library unloads: the instance stops its workers while libcurl, its
// TLS library and the log are still there.
struct ModuleState
{
    ~ModuleState() { FreeNewsListWindow(); }
    void FreeNewsListWindow();

    std::mutex mutex;
    std::shared_ptr<TSignalis> GlobalSignalis;
    QByteArray lastPostReply; // owned text returned by _NotifyExecutePost
    QString LogFileName;
    bool FLoggingOn = false; // module logger switch; nothing turns it on
    // The news window, kept between calls; used on the application's thread only.
    QPointer<TNewsListDlg> GlobalNewsListFrm;
};

// Windows need the host's application object and its thread; empty when a window can be
// shown now.
QString WindowsUnavailableReason()
{
    const QCoreApplication *application = QCoreApplication::instance();
    if (qobject_cast<const QApplication *>(application) == nullptr)
        return QStringLiteral("The host has no QApplication: the library's windows cannot be shown");
    if (QThread::currentThread() != application->thread())
        return QStringLiteral("The library's windows can be shown on the application's thread only");
    return QString();
}

void ModuleState::FreeNewsListWindow()
{
    TNewsListDlg *window = GlobalNewsListFrm.data();
    GlobalNewsListFrm.clear();
    if (window == nullptr)
        return;
    if (WindowsUnavailableReason().isEmpty()) {
        delete window;
    } else {
        // The application object has gone (the process is ending): no widget may be touched
        // any more, but the window must not keep the instance and its workers alive.
        window->releaseInstance();
    }
}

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

// True when a window can be shown; otherwise the reason goes to the instance's log.
bool CanShowWindows(const TSignalis &instance)
{
    const QString reason = WindowsUnavailableReason();
    if (!reason.isEmpty())
        instance.LogMessage(reason);
    return reason.isEmpty();
}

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
    try {
        State().FreeNewsListWindow();
    } catch (const std::exception &error) {
        ModuleLogException(&error);
    } catch (...) {
        ModuleLogException(nullptr);
    }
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
    try {
        const std::shared_ptr<TSignalis> instance = Instance();
        if (!instance || typeOfNews > static_cast<uint8_t>(TTypeOfNews::tnPersonal)
            || !CanShowWindows(*instance))
            return;
        ModuleState &state = State();
        if (!state.GlobalNewsListFrm)
            state.GlobalNewsListFrm = new TNewsListDlg;
        // A local reference: the window may be freed while it runs modally.
        const QPointer<TNewsListDlg> window = state.GlobalNewsListFrm;
        window->Execute(instance, static_cast<TTypeOfNews>(typeOfNews), dialogFrame, stayOnTop);
    } catch (const std::exception &error) {
        ModuleLogException(&error);
    } catch (...) {
        ModuleLogException(nullptr);
    }
}

SIGNALIS_EXPORT void SIGNALIS_CALL _ShowDllUpdateFormModal(void)
{
    try {
        const std::shared_ptr<TSignalis> instance = Instance();
        if (!instance)
            return;
        const std::shared_ptr<const TResponseDTO> response = instance->GetResponse_DTO();
        if (!response || !CanShowWindows(*instance))
            return;
        // The user declined this version with "Больше не показывать".
        const QString offered = response->update_info ? response->update_info->version : QString();
        if (!offered.isEmpty() && offered == ReadIgnoredVersion(instance->GetConfigPath()))
            return;
        try {
            TUpdateInfoDlg window;
            window.Execute(instance);
        } catch (...) {
            PostViewEvent(*instance, TTypeOfRequestEvent::teUpdateInfoView);
            throw;
        }
        PostViewEvent(*instance, TTypeOfRequestEvent::teUpdateInfoView);
    } catch (const std::exception &error) {
        ModuleLogException(&error);
    } catch (...) {
        ModuleLogException(nullptr);
    }
}

} // extern "C"
