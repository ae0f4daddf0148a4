#pragma once

#include <QFont>
#include <QPixmap>

namespace zxf {

// The product picture of the splash window, the about box and the window icon: a sash in its
// frame with a handle, painted at any size.
QPixmap ProductPicture(int size);
// The look of the splash, about and presentation windows: no window frame, white ground.
void MakeWhiteAndBorderless(QWidget *window);
// A font of the given family, pixel size and weight, with a fallback of the same kind.
QFont ShowcaseFont(const QString &family, int pixelSize, bool bold = true);

// The deployment texts of the about box and the presentation window.
struct DeploymentTexts
{
    static QString makerName();
    static QString makerAddress();
    static QString makerContacts();
    static QString makerServices();
    static QString vendorName();
    static QString vendorContacts();
};

} // namespace zxf
