#pragma once

#include <QString>

namespace zxf {

// Summary of one kind of news in the condensed reply.
struct TNewsSummaryDTO
{
    bool new_message = false; // an item newer than the program's read-mark exists
    qint32 grp = 0;           // of the first item
    qint32 last_id = 0;       // highest identifier known to the program after this reply
    QString last_title;       // of the first item

    bool operator==(const TNewsSummaryDTO &) const = default;
};

using TGeneralInfoDTO = TNewsSummaryDTO;
using TPersonalInfoDTO = TNewsSummaryDTO;

} // namespace zxf
