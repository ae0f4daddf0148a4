/*
 * Runs the export commands of the order and selection windows. Both entry points share one
 * confirmation chain, and only after it passes do they build the dialog for the chosen kind and
 * hand it the order or selection. The chain stops when no position is checked, when the format
 * question is declined, or when the partial-order question applies and is declined. A kind other
 * than the two named ones falls through to the XML name and the XML dialog.
 */
#include "ui/exports/ExportCommands.h"

#include "config/InstallConfig.h"
#include "config/Setup.h"
#include "core/Messages.h"
#include "orders/Order.h"
#include "orders/OrderSelection.h"
#include "ui/exports/WMExpTBMDlg.h"
#include "ui/exports/WMExpVBHDlg.h"

#include <memory>

namespace zxf {

namespace {

QString formatName(ExportKind kind)
{
    // The XML kind, and any kind not listed, leaves the switch and gets the XML name below, so a
    // name is always returned.
    switch (kind) {
    case ExportKind::Tbm:
        return QStringLiteral("ТБМ Навигатор");
    case ExportKind::Vorne:
        return QStringLiteral("Ворне Бела");
    case ExportKind::Xml:
        break;
    }
    return QStringLiteral("XML");
}

std::unique_ptr<TExportDlg> makeDialog(ExportKind kind, QWidget *parent)
{
    switch (kind) {
    case ExportKind::Tbm:
        return std::make_unique<TWMExpTBMDlg>(parent);
    case ExportKind::Vorne:
        return std::make_unique<TWMExpVorneDlg>(parent);
    case ExportKind::Xml:
        break;
    }
    return std::make_unique<TWMExpVBHDlg>(parent);
}

bool confirmExport(ExportKind kind, int checked, int count)
{
    if (checked == 0)
        return false;
    if (!AskConfirm(QStringLiteral("Экспортировать данные в формат \"%1\"?").arg(formatName(kind))))
        return false;
    // The second question is asked only when the setting is on and some positions are unchecked.
    // For example, 3 checked of 5 with the setting on asks it, while 5 of 5 returns true without
    // asking.
    return !(Setup().AlertIfNotFull && checked < count)
           || AskConfirm(QStringLiteral("Заказ включен в расчет не полностью!\r\nПродолжать работу с выборкой?"));
}

} // namespace

bool ExportCommandsVisible()
{
    return DeveloperMode();
}

bool RunOrderExport(ExportKind kind, const TzxfOrder &order, QWidget *parent)
{
    // Because of &&, no dialog is created when confirmation fails. The dialog is a temporary
    // unique_ptr and is destroyed at the end of this full expression, after Execute returns.
    return confirmExport(kind, order.CheckedCount(), order.Count()) && makeDialog(kind, parent)->Execute(&order);
}

bool RunSelectionExport(ExportKind kind, const TzxfOrderSelection &selection, QWidget *parent)
{
    return confirmExport(kind, selection.CheckedCount(), selection.Count())
           && makeDialog(kind, parent)->Execute(&selection);
}

} // namespace zxf
