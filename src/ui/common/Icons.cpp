#include "ui/common/Icons.h"

#include <QApplication>
#include <QStandardPaths>

namespace zxf {

void InstallIconTheme()
{
    // Tango's pictures are plain PNG files in every size the tool bars use, so the program
    // looks the same on every desktop; where it is not installed the desktop's theme serves.
    const QString desktopTheme = QIcon::themeName();
    // Without a desktop (offscreen, a bare X server) Qt looks in its resources only.
    QStringList paths = QIcon::themeSearchPaths();
    for (const QString &folder :
         QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("icons"), QStandardPaths::LocateDirectory))
        if (!paths.contains(folder))
            paths << folder;
    QIcon::setThemeSearchPaths(paths);
    QIcon::setThemeName(QStringLiteral("Tango"));
    if (!QIcon::hasThemeIcon(QStringLiteral("document-open")))
        QIcon::setThemeName(desktopTheme);
}

QIcon ThemeIcon(const QString &name, QStyle::StandardPixmap fallback)
{
    if (QIcon::hasThemeIcon(name))
        return QIcon::fromTheme(name);
    if (fallback == QStyle::SP_CustomBase)
        return QIcon();
    return QApplication::style()->standardIcon(fallback);
}

} // namespace zxf
