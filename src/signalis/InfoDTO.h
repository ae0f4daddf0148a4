#pragma once

#include <QDateTime>
#include <QString>

namespace zxf {

// One news item or personal message of the service reply.
struct TInfoDTO
{
    qint32 Id = 0; // larger is newer
    qint32 grp = 0;
    QString title;
    QString text; // may hold HTML
    QString url;
    QDateTime createAt; // UTC

    bool operator==(const TInfoDTO &) const = default;
};

} // namespace zxf
