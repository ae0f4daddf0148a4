/*
 * Parses the trimmed address strictly. An http or https address must name a host, a mailto address
 * needs nothing more, and any other scheme is refused before the desktop sees it.
 */
#include "signalis/OpenAddress.h"

#include <QDesktopServices>
#include <QUrl>

namespace zxf {

bool OpenAddress(const QString &address)
{
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme().toLower();
    const bool web = scheme == QLatin1String("http") || scheme == QLatin1String("https");
    if (web ? url.host().isEmpty() : scheme != QLatin1String("mailto"))
        return false;
    return QDesktopServices::openUrl(url);
}

} // namespace zxf
