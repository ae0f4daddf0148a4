#pragma once

#include "signalis/NotifyEnums.h"

#include <QString>

namespace zxf {

// A user's message to the maker: an update request or a question about a news item.
struct TFeedBackDTO
{
    TTypeOfFeedBack typefeedback = TTypeOfFeedBack::tfNone;
    QString Email;
    QString Customer;
    QString Name;
    QString Phone;
    QString News;
    QString Question;

    bool operator==(const TFeedBackDTO &) const = default;
};

} // namespace zxf
