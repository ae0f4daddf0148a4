#pragma once

#include "signalis/RequestDTO.h"
#include "signalis/ResponseAPP_DTO.h"
#include "signalis/ResponseDTO.h"
#include "signalis/signalis.h"

#include <QString>
#include <memory>

namespace zxf {

// The library's service instance as the exports and the windows reach it. It is shared
// (std::shared_ptr): the last holder releases it.
//
// The three current records are replaced whole, never changed in place, and each holder
// of one keeps it alive: a record taken with a getter stays valid and unchanged however
// many posts replace it afterwards.
class ISignalis
{
public:
    virtual ~ISignalis() = default;

    virtual QString GetBaseURL() const = 0;
    virtual void SetBaseURL(const QString &value) = 0;
    virtual QString GetConfigPath() const = 0;
    virtual void SetConfigPath(const QString &value) = 0;
    virtual std::shared_ptr<const TRequestDTO> GetRequestDTO() const = 0;
    virtual void SetRequestDTO(std::shared_ptr<const TRequestDTO> value) = 0;
    virtual std::shared_ptr<const TResponseDTO> GetResponse_DTO() const = 0;
    virtual void SetResponse_DTO(std::shared_ptr<const TResponseDTO> value) = 0;
    virtual std::shared_ptr<const TResponseAPP_DTO> GetResponseAPP_DTO() const = 0;
    virtual void SetResponseAPP_DTO(std::shared_ptr<const TResponseAPP_DTO> value) = 0;

    // Synchronous post on the caller's thread. On success the condensed reply this post
    // made is also handed back through made (when given), so the caller gets its own reply
    // even when a worker replaces the current one at the same moment.
    virtual bool ExecutePost(const QString &AEndpoint,
                             std::shared_ptr<const TRequestDTO> ARequestDTO,
                             TNotifyOffsets NotifyOffsets,
                             std::shared_ptr<const TResponseAPP_DTO> *made = nullptr) = 0;
    // Starts a post on a worker thread. Raises when ARequestText is not a request object.
    virtual void ExecutePostAsync_AppDTO(const QString &AEndpoint, const QString &ARequestText,
                                         TNotifyOffsets NotifyOffsets,
                                         TAsyncRequestCallBack ACompletionHandler) = 0;
};

} // namespace zxf
