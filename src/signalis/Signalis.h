#pragma once

#include "signalis/ISignalis.h"
#include "signalis/URL.h"
#include "signalis/WorkerPool.h"

#include <atomic>
#include <exception>
#include <mutex>

namespace zxf {

// The service instance: learns the endpoints from the endpoint-list document when created,
// posts request records synchronously or on worker threads, and keeps the latest request and
// replies for the library's windows.
class TSignalis final : public ISignalis
{
public:
    static constexpr int AsyncTimeoutMs = 30000;

    // Fetches the endpoint list from ABaseURL; raises when it cannot be loaded.
    TSignalis(const QString &ABaseURL, int ATimeout, bool LoggingOn);
    // Aborts running posts and waits for their threads; their handlers are not called.
    ~TSignalis() override;

    QString GetBaseURL() const override;
    void SetBaseURL(const QString &value) override;
    QString GetConfigPath() const override;
    void SetConfigPath(const QString &value) override;
    std::shared_ptr<const TRequestDTO> GetRequestDTO() const override;
    void SetRequestDTO(std::shared_ptr<const TRequestDTO> value) override;
    std::shared_ptr<const TResponseDTO> GetResponse_DTO() const override;
    void SetResponse_DTO(std::shared_ptr<const TResponseDTO> value) override;
    std::shared_ptr<const TResponseAPP_DTO> GetResponseAPP_DTO() const override;
    void SetResponseAPP_DTO(std::shared_ptr<const TResponseAPP_DTO> value) override;

    bool ExecutePost(const QString &AEndpoint, std::shared_ptr<const TRequestDTO> ARequestDTO,
                     TNotifyOffsets NotifyOffsets,
                     std::shared_ptr<const TResponseAPP_DTO> *made = nullptr) override;
    void ExecutePostAsync_AppDTO(const QString &AEndpoint, const QString &ARequestText,
                                 TNotifyOffsets NotifyOffsets,
                                 TAsyncRequestCallBack ACompletionHandler) override;

    int Timeout() const { return m_timeout; }
    const TURL &URLList() const { return m_urlList; }
    // Empty name: the licensecontrol endpoint; exactly "sendmessage": the sendmessage
    // endpoint; any other name is used as the path itself.
    QString ResolveURL(const QString &AEndpoint) const;

    // The condensed reply for a service reply and the program's read-marks; none for none.
    static std::unique_ptr<TResponseAPP_DTO> ConverDTOtoAppDTO(const TResponseDTO *response,
                                                               TNotifyOffsets offsets);
    // 0 for no items, otherwise the largest Id.
    static qint32 GetMaxID(const QList<TInfoDTO> &items);

    void LogMessage(const QString &message) const;
    void LogException(const std::exception *error) const;

private:
    struct AsyncPost
    {
        QString endpoint;
        QString requestText;
        TNotifyOffsets offsets;
        TAsyncRequestCallBack handler;
    };

    void InitLogFile();
    void LoadEndpointList(const QString &listAddress);
    void RunAsyncPost(const AsyncPost &post) noexcept;
    void ReplaceReplies(std::shared_ptr<const TResponseDTO> response,
                        std::shared_ptr<const TResponseAPP_DTO> reply);

    QString m_logFileName;
    const bool m_loggingOn;
    const int m_timeout;
    const QByteArray m_trustBundle;
    TURL m_urlList; // written only while constructing

    mutable std::mutex m_mutex; // guards the members below
    QString m_baseURL;
    QString m_configPath;
    std::shared_ptr<const TRequestDTO> m_request;
    std::shared_ptr<const TResponseDTO> m_response;
    std::shared_ptr<const TResponseAPP_DTO> m_responseApp;

    std::atomic<bool> m_closing{false};
    WorkerPool m_pool; // last: destroyed (joined) first
};

} // namespace zxf
