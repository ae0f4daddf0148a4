#pragma once

#include "core/DateTime.h"

#include <QString>

namespace zxf {

// The distributor formats the program writes.
enum class ExportKind { Tbm, Xml, Vorne };

// What the user fills in the export dialog: the head of the request and where it goes.
struct ExportRequest
{
    QString FirmID;    // the firm's code at the distributor
    QString FirmName;
    int OrderNo = 1;   // the request number
    QString OrderName; // the request name (TBM, Vorne) or the list of orders it covers (XML)
    QString Comment;   // XML only, never stored
    DateTime OrderDate;
    QString FileName;
};

} // namespace zxf
