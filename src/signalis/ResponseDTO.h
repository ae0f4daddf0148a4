#pragma once

#include "signalis/InfoDTO.h"
#include "signalis/UpdateInfoDTO.h"
#include "signalis/UserDataDTO.h"

#include <QList>
#include <optional>

namespace zxf {

// The service's reply as read; the parts it does not contain stay absent.
struct TResponseDTO
{
    std::optional<TUserDataDTO> user_data;
    std::optional<TUpdateInfoDTO> update_info;
    QList<TInfoDTO> general_info;
    QList<TInfoDTO> personal_info;
    qint32 init_event = 0;
};

} // namespace zxf
