#pragma once

#include <QString>

namespace zxf {

// The endpoint list: where the service lives and the paths of its two endpoints.
struct TURL
{
    QString baseurl;
    QString licensecontrol; // session events, news checks, view events
    QString sendmessage;    // users' update requests and questions
};

} // namespace zxf
