#pragma once

#include <QString>

namespace zxf {

// Who is reporting: the installation and the running program. Member order is the order of
// the library's JSON form.
struct TRegDataDTO
{
    QString sessionid;
    QString license;
    QString licenseno;
    qint32 groupid = 0;
    qint32 typelicense = 0;
    QString product;
    QString currentversion;
    QString versiondate;
    qint32 employeeid = 0;
    QString customer;
    QString contact;
    QString email;
    QString phone;
    QString ip;
    QString zorvexversions;
    QString vpnguid;
    qint32 vpnmode = 0;

    bool operator==(const TRegDataDTO &) const = default;
};

} // namespace zxf
