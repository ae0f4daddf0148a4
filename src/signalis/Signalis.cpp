/*
 * Keeps one client's state for the notification service behind one mutex: the endpoint list loaded
 * at construction, the last request, and the last service reply with its condensed form.
 * ExecutePost posts on the calling thread, and ExecutePostAsync_AppDTO queues RunAsyncPost on a
 * pool. Both resolve the endpoint, read the reply, condense it against the caller's read-marks and
 * store both replies together. The m_closing flag is set by the destructor and passed to each
 * HttpClient.
 */
#include "signalis/Signalis.h"

#include "signalis/AnsiText.h"
#include "signalis/DtoJson.h"
#include "signalis/HttpClient.h"
#include "signalis/SignalisError.h"
#include "signalis/SignalisLog.h"

#include <algorithm>

namespace zxf {

namespace {

// Passed as the size of m_pool, which runs the asynchronous posts.
constexpr int MaxConcurrentPosts = 8;

// Example: Ids 5, 9, 7 with offset 7 give new_message true and last_id 9; with offset 10 they give
// false and last_id 10. An empty list counts as maxId 0, so any offset of 0 or more gives no new
// message.
TNewsSummaryDTO Summarise(const QList<TInfoDTO> &items, qint32 offset)
{
    TNewsSummaryDTO summary;
    const qint32 maxId = TSignalis::GetMaxID(items);
    summary.new_message = maxId > offset;
    summary.last_id = summary.new_message ? maxId : offset;
    if (!items.isEmpty()) {
        summary.grp = items.first().grp;
        summary.last_title = items.first().title;
    }
    return summary;
}

QString StatusText(const HttpReply &reply)
{
    return QStringLiteral("HTTP %1: %2").arg(reply.status).arg(reply.reason);
}

// When ReadResponseDTO gives nothing, this throws JsonReadError, which callers catch and report as
// a failed post.
std::shared_ptr<const TResponseDTO> ReadReply(const QByteArray &body)
{
    auto response = ReadResponseDTO(QString::fromUtf8(body));
    if (!response)
        throw JsonReadError(QStringLiteral("Empty response body"));
    return std::make_shared<const TResponseDTO>(std::move(*response));
}

} // namespace

// ABaseURL is the address of the endpoint list, and the list's baseurl replaces it once loaded. A
// failed load is logged and rethrown, so no instance exists without an endpoint list.
TSignalis::TSignalis(const QString &ABaseURL, int ATimeout, bool LoggingOn)
    : m_loggingOn(LoggingOn), m_timeout(ATimeout), m_trustBundle(HttpClient::TrustBundle()),
      m_baseURL(ABaseURL), m_pool(MaxConcurrentPosts)
{
    InitLogFile();
    LogMessage(QLatin1String("Init Signalis with base URL: ") + ABaseURL);
    try {
        LoadEndpointList(ABaseURL);
    } catch (const std::exception &error) {
        LogException(&error);
        throw;
    }
}

TSignalis::~TSignalis()
{
    // The flag is raised before the pool shuts down, so posts still running skip their callback.
    m_closing = true;
    m_pool.shutdown();
}

void TSignalis::LoadEndpointList(const QString &listAddress)
{
    const HttpClient client(m_timeout, m_timeout, m_trustBundle, &m_closing);
    const HttpReply reply = client.get(listAddress);
    if (reply.body.isEmpty())
        throw SignalisError(QLatin1String("Empty response from API: ") + listAddress);
    const auto list = ReadURL(QString::fromUtf8(reply.body));
    if (!list)
        throw SignalisError(QLatin1String("Invalid URL JSON from ") + listAddress);
    m_urlList = *list;
    SetBaseURL(m_urlList.baseurl);
    LogMessage(QLatin1String("Loaded API endpoints. baseurl=") + m_urlList.baseurl);
}

QString TSignalis::GetBaseURL() const
{
    std::lock_guard lock(m_mutex);
    return m_baseURL;
}

void TSignalis::SetBaseURL(const QString &value)
{
    std::lock_guard lock(m_mutex);
    m_baseURL = value;
}

QString TSignalis::GetConfigPath() const
{
    std::lock_guard lock(m_mutex);
    return m_configPath;
}

void TSignalis::SetConfigPath(const QString &value)
{
    std::lock_guard lock(m_mutex);
    m_configPath = value;
}

std::shared_ptr<const TRequestDTO> TSignalis::GetRequestDTO() const
{
    std::lock_guard lock(m_mutex);
    return m_request;
}

void TSignalis::SetRequestDTO(std::shared_ptr<const TRequestDTO> value)
{
    std::lock_guard lock(m_mutex);
    // The swap leaves the old record in the parameter, so it is released after the lock is gone.
    m_request.swap(value);
}

std::shared_ptr<const TResponseDTO> TSignalis::GetResponse_DTO() const
{
    std::lock_guard lock(m_mutex);
    return m_response;
}

void TSignalis::SetResponse_DTO(std::shared_ptr<const TResponseDTO> value)
{
    std::lock_guard lock(m_mutex);
    m_response.swap(value);
}

std::shared_ptr<const TResponseAPP_DTO> TSignalis::GetResponseAPP_DTO() const
{
    std::lock_guard lock(m_mutex);
    return m_responseApp;
}

void TSignalis::SetResponseAPP_DTO(std::shared_ptr<const TResponseAPP_DTO> value)
{
    std::lock_guard lock(m_mutex);
    m_responseApp.swap(value);
}

// Both replies change in one step, so nobody sees the new service reply with the old
// condensed one. The old records are released outside the lock.
void TSignalis::ReplaceReplies(std::shared_ptr<const TResponseDTO> response,
                               std::shared_ptr<const TResponseAPP_DTO> reply)
{
    std::lock_guard lock(m_mutex);
    m_response.swap(response);
    m_responseApp.swap(reply);
}

// An empty endpoint maps to the list's licensecontrol path and "sendmessage" to its sendmessage
// path. Any other name is appended as it is, after a slash, to the current base URL.
QString TSignalis::ResolveURL(const QString &AEndpoint) const
{
    const QString base = GetBaseURL() + u'/';
    if (AEndpoint.isEmpty())
        return base + m_urlList.licensecontrol;
    if (AEndpoint == QLatin1String("sendmessage"))
        return base + m_urlList.sendmessage;
    return base + AEndpoint;
}

bool TSignalis::ExecutePost(const QString &AEndpoint,
                            std::shared_ptr<const TRequestDTO> ARequestDTO,
                            TNotifyOffsets NotifyOffsets,
                            std::shared_ptr<const TResponseAPP_DTO> *made)
{
    // A null request leaves the stored state untouched.
    if (!ARequestDTO)
        return false;
    // The request is stored before posting, so it stays current even when the post fails.
    SetRequestDTO(ARequestDTO);
    const QString url = ResolveURL(AEndpoint);
    const QByteArray body = WriteRequestForm(*ARequestDTO).toUtf8();
    LogMessage(QLatin1String("POST ") + url);
    try {
        const HttpClient client(m_timeout, m_timeout, m_trustBundle, &m_closing);
        const HttpReply reply = client.post(url, body);
        LogMessage(QStringLiteral("HTTP %1 - %2").arg(reply.status).arg(reply.reason));
        // A non-success status returns false and keeps the previous replies.
        if (!reply.isSuccess())
            return false;
        // Reading, condensing and storing happen only after a success status, and made is filled
        // only on a true return.
        auto response = ReadReply(reply.body);
        std::shared_ptr<const TResponseAPP_DTO> app = ConverDTOtoAppDTO(response.get(), NotifyOffsets);
        ReplaceReplies(std::move(response), app);
        if (made != nullptr)
            *made = std::move(app);
        return true;
    } catch (const std::exception &error) {
        LogException(&error);
        return false;
    }
}

void TSignalis::ExecutePostAsync_AppDTO(const QString &AEndpoint, const QString &ARequestText,
                                        TNotifyOffsets NotifyOffsets,
                                        TAsyncRequestCallBack ACompletionHandler)
{
    // The text is read here, on the calling thread, so an unreadable request throws to the caller
    // instead of reaching the pool.
    auto request = ReadRequestDTO(ARequestText);
    if (!request)
        throw JsonReadError(QStringLiteral("Empty request text"));
    SetRequestDTO(std::make_shared<const TRequestDTO>(std::move(*request)));
    AsyncPost post{AEndpoint, ARequestText, NotifyOffsets, ACompletionHandler};
    // The post is copied into the task by value, and a refused start throws.
    if (!m_pool.start([this, post] { RunAsyncPost(post); }))
        throw SignalisError(QStringLiteral("The library is shutting down"));
}

// Runs on a pool thread and lets no exception out; every error is logged and, where possible,
// reported through the handler.
void TSignalis::RunAsyncPost(const AsyncPost &post) noexcept
{
    try {
        if (m_closing)
            return;
        bool success = false;
        QString errorText;
        // replied marks that a status came back, whatever it was; a thrown transport error leaves
        // it false.
        bool replied = false;
        std::shared_ptr<const TResponseAPP_DTO> made;
        HttpReply reply;
        try {
            const HttpClient client(AsyncTimeoutMs, AsyncTimeoutMs, m_trustBundle, &m_closing);
            reply = client.post(ResolveURL(post.endpoint), post.requestText.toUtf8());
            replied = true;
        } catch (const std::exception &error) {
            errorText = QString::fromUtf8(error.what());
            LogException(&error);
        }
        // When the service replied, both stored replies are replaced, with null when the status
        // failed, the body was empty or it could not be read.
        if (replied) {
            success = reply.isSuccess();
            std::shared_ptr<const TResponseDTO> response;
            try {
                // The request text was read once when the post started, so this cannot fail
                // for the text itself.
                if (auto request = ReadRequestDTO(post.requestText))
                    SetRequestDTO(std::make_shared<const TRequestDTO>(std::move(*request)));
                if (success && !reply.body.isEmpty()) {
                    response = ReadReply(reply.body);
                    made = ConverDTOtoAppDTO(response.get(), post.offsets);
                } else {
                    success = false;
                    errorText = StatusText(reply);
                }
            } catch (const std::exception &error) {
                success = false;
                errorText = QString::fromUtf8(error.what());
                response.reset();
                made.reset();
                LogException(&error);
            }
            ReplaceReplies(std::move(response), made);
        } else {
            // On a transport failure the stored replies stay, and the handler gets the current
            // condensed reply together with the exception text.
            made = GetResponseAPP_DTO();
        }
        if (post.handler == nullptr || m_closing)
            return;
        // Both texts live in local buffers, so the handler's pointers are valid only during the
        // call. On success the error text is empty, and without a condensed reply the reply text
        // is empty.
        const QByteArray replyText = made ? ToAnsi(WriteReplyForm(*made)) : QByteArray("");
        const QByteArray errorBytes = success ? QByteArray("") : ToAnsi(errorText);
        post.handler(success, replyText.constData(), errorBytes.constData());
    } catch (const std::exception &error) {
        LogException(&error);
    } catch (...) {
        LogException(nullptr);
    }
}

std::unique_ptr<TResponseAPP_DTO> TSignalis::ConverDTOtoAppDTO(const TResponseDTO *response,
                                                               TNotifyOffsets offsets)
{
    // Null in gives null out; absent parts keep their defaults, and init_event stays 0.
    if (response == nullptr)
        return nullptr;
    auto app = std::make_unique<TResponseAPP_DTO>();
    if (response->user_data)
        app->user_data = *response->user_data;
    if (response->update_info)
        app->update_info = *response->update_info;
    app->general_info = Summarise(response->general_info, offsets.general);
    app->personal_info = Summarise(response->personal_info, offsets.personal);
    return app;
}

// Seeded with the first Id, so negative Ids are kept; an empty list gives 0.
qint32 TSignalis::GetMaxID(const QList<TInfoDTO> &items)
{
    qint32 maxId = 0;
    for (qsizetype i = 0; i < items.size(); ++i)
        maxId = i == 0 ? items.at(i).Id : std::max(maxId, items.at(i).Id);
    return maxId;
}

void TSignalis::InitLogFile() { m_logFileName = SignalisLog::DefaultFileName(); }

void TSignalis::LogMessage(const QString &message) const
{
    if (m_loggingOn)
        SignalisLog::Append(m_logFileName, message);
}

void TSignalis::LogException(const std::exception *error) const
{
    LogMessage(SignalisLog::ExceptionText(error));
}

} // namespace zxf
