#pragma once

#include <QString>

namespace zxf {

// Per-user settings sent by the service.
struct TUserDataDTO
{
    QString vpnStatusParam;
    QString hardNews; // subject of an important message; empty when there is none
    qint32 timerInterval = 0; // seconds between news checks wanted by the service

    bool operator==(const TUserDataDTO &) const = default;
};

} // namespace zxf
