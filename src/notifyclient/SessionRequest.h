#pragma once

#include "signalis/RequestDTO.h"

namespace zxf {

// What the session request tells the service about the firm (from the firm settings).
struct SessionFirmData
{
    QString firmName;
    QString address;
    QString phoneList; // TzxfSetup::PhoneList()
    QString email;
};

// The session's request record as the start-up fills it once: product, a fresh session
// identifier, the program's version and file date, the firm, event teOpenSession.
TRequestDTO MakeSessionRequest(const SessionFirmData &firm);

} // namespace zxf
