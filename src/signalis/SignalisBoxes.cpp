/*
 * Shows modal message boxes for the library's windows, titled with the host's display name; error
 * and info boxes differ only in their icon and object name.
 */
#include "signalis/SignalisBoxes.h"

#include <QApplication>
#include <QMessageBox>

namespace zxf {

namespace {

void ShowBox(QWidget *parent, QMessageBox::Icon icon, const QString &text)
{
    QMessageBox box(icon, QGuiApplication::applicationDisplayName(), text, QMessageBox::Ok, parent);
    box.setObjectName(icon == QMessageBox::Critical ? QStringLiteral("ErrorBox") : QStringLiteral("InfoBox"));
    box.exec();
}

} // namespace

void ShowErrorBox(QWidget *parent, const QString &text) { ShowBox(parent, QMessageBox::Critical, text); }

void ShowInfoBox(QWidget *parent, const QString &text) { ShowBox(parent, QMessageBox::Information, text); }

} // namespace zxf
