#include "ui/common/Icons.h"

#include <QApplication>

namespace zxf {

void InstallIconTheme()
{
    if (QIcon::themeName().isEmpty() || !QIcon::hasThemeIcon(QStringLiteral("document-open"))) {
        QIcon::setFallbackThemeName(QStringLiteral("Tango"));
        if (!QIcon::hasThemeIcon(QStringLiteral("document-open")))
            QIcon::setThemeName(QStringLiteral("Tango"));
    }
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
