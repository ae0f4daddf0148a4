#include "ui/orders/OrderWindowDialogs.h"

#include "ui/orders/OrderPropDlg.h"
#include "ui/orders/SetFurnDlg.h"
#include "ui/orders/SimplePosPropDlg.h"

#include <QWidget>

namespace zxf {

namespace {

// The dialogs belong to the frame window, not to the order window inside its multi-document
// area: the area takes Ctrl+Tab from every widget below it for switching its windows, which
// would leave the dialogs' pages unreachable from the keyboard.
QWidget *frameOf(QWidget *parent) { return parent ? parent->window() : nullptr; }

} // namespace

OrderWindowDialogs OrderWindowDialogs::standard()
{
    OrderWindowDialogs dialogs;
    dialogs.orderProperties = [](QWidget *parent, TzxfOrder &order, bool &priceChanged) {
        return TOrderPropDlg(frameOf(parent)).Execute(order, priceChanged);
    };
    dialogs.positionProperties = [](QWidget *parent, TzxfOrder &order, TzxfConstruction *position) {
        return TSimplePosPropDlg(frameOf(parent)).Execute(order, position);
    };
    dialogs.fitting = [](QWidget *parent, TzxfConstruction *position) {
        return TSetFurnDlg(frameOf(parent)).Execute(position);
    };
    return dialogs;
}

OrderWindowDialogs &OrderDialogs()
{
    static OrderWindowDialogs dialogs = OrderWindowDialogs::standard();
    return dialogs;
}

} // namespace zxf
