/*
 * Fills the request record that the session start sends. It carries fixed product and licence
 * marks and a session identifier from SessionId. It also carries the program's version, the
 * program file's modification date and the firm's name, address, phones and e-mail. The event is
 * set to teOpenSession.
 */
#include "notifyclient/SessionRequest.h"

#include "core/ProcessUtils.h"

#include <QCoreApplication>
#include <QDate>
#include <QFileInfo>

namespace zxf {

namespace {

// The program file's last change as "yyyy-mm-dd"; the zero date when it cannot be read.
QString programFileDate()
{
    const QFileInfo program(QCoreApplication::applicationFilePath());
    const QDateTime modified = program.exists() ? program.lastModified() : QDateTime();
    // A missing file or an invalid timestamp gives a fixed date, so versiondate always has the
    // yyyy-MM-dd form.
    return modified.isValid() ? modified.date().toString(QStringLiteral("yyyy-MM-dd")) : QStringLiteral("1899-12-30");
}

} // namespace

TRequestDTO MakeSessionRequest(const SessionFirmData &firm)
{
    TRequestDTO request;
    TRegDataDTO &reg = request.reg_data;
    reg.product = QStringLiteral("ZXF-QRT");
    reg.sessionid = SessionId(3);
    reg.license = QStringLiteral("ZXF::");
    reg.licenseno = QStringLiteral("ZXF::");
    reg.groupid = 0;
    reg.typelicense = 5;
    reg.currentversion = ProgramFileVersion();
    reg.versiondate = programFileDate();
    reg.employeeid = 0;
    reg.customer = QStringLiteral("ZXF: ") + firm.firmName;
    reg.contact = firm.address;
    reg.phone = firm.phoneList;
    reg.email = firm.email;
    reg.vpnmode = 0;
    request.current_event = TTypeOfRequestEvent::teOpenSession;
    return request;
}

} // namespace zxf
