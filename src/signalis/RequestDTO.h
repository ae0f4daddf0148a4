#pragma once

#include "signalis/FeedBackDTO.h"
#include "signalis/NotifyEnums.h"
#include "signalis/RegDataDTO.h"

#include <QString>

namespace zxf {

// The request record the program hands to the library and the library posts to the service.
struct TRequestDTO
{
    TRegDataDTO reg_data;
    TTypeOfRequestEvent current_event = TTypeOfRequestEvent::teNone;
    TFeedBackDTO feedback;

    // The program's own request text: a fixed template with "current_event" first and the
    // capitalised feedback keys, which the service has always accepted.
    QString RequestToJSON() const;
    // Escapes line feed, carriage return, double quote and backslash only; every other
    // character is copied as it is.
    static QString JsonEscape(const QString &text);

    bool operator==(const TRequestDTO &) const = default;
};

} // namespace zxf
