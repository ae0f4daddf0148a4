#pragma once

#include <QIcon>
#include <QStyle>

namespace zxf {

// The program's icons come from the desktop's icon theme (Tango where the desktop sets none),
// with the style's own pictures where a theme lacks one.
void InstallIconTheme();
QIcon ThemeIcon(const QString &name, QStyle::StandardPixmap fallback = QStyle::SP_CustomBase);

} // namespace zxf
