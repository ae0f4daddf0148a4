#pragma once

#include "signalis/NewsSummaryDTO.h"
#include "signalis/UpdateInfoDTO.h"
#include "signalis/UserDataDTO.h"

#include <QString>

namespace zxf {

// The condensed reply the library hands back to the program.
struct TResponseAPP_DTO
{
    TUserDataDTO user_data;
    TUpdateInfoDTO update_info;
    TGeneralInfoDTO general_info;
    TPersonalInfoDTO personal_info;
    qint32 init_event = 0;

    // Refills every member but init_event from a condensed-reply text with the hand-written
    // reader; members not found become empty, zero or false. Never fails.
    void FromJSON(const QString &text);

    bool operator==(const TResponseAPP_DTO &) const = default;
};

} // namespace zxf
