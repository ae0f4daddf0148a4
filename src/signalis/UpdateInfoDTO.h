#pragma once

#include <QString>

namespace zxf {

// The newest program version the service offers.
struct TUpdateInfoDTO
{
    qint32 Id = 0;
    QString version;
    QString text; // may hold HTML
    QString url;

    bool operator==(const TUpdateInfoDTO &) const = default;
};

} // namespace zxf
