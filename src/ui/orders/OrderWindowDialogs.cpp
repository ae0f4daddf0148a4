/*
 * Builds the standard set of order-window dialogs and holds the one shared set. standard() fills
 * each function with a lambda that builds the dialog on the stack and returns its Execute result;
 * OrderDialogs returns a function-local static made on first call, so whatever is assigned into it
 * stays for later windows.
 */
#include "ui/orders/OrderWindowDialogs.h"

#include "ui/orders/OrderPropDlg.h"
#include "ui/orders/SetFurnDlg.h"
#include "ui/orders/SimplePosPropDlg.h"

namespace zxf {

OrderWindowDialogs OrderWindowDialogs::standard()
{
    OrderWindowDialogs dialogs;
    dialogs.orderProperties = [](QWidget *parent, TzxfOrder &order, bool &priceChanged) {
        return TOrderPropDlg(parent).Execute(order, priceChanged);
    };
    dialogs.positionProperties = [](QWidget *parent, TzxfOrder &order, TzxfConstruction *position) {
        return TSimplePosPropDlg(parent).Execute(order, position);
    };
    dialogs.fitting = [](QWidget *parent, TzxfConstruction *position) { return TSetFurnDlg(parent).Execute(position); };
    return dialogs;
}

OrderWindowDialogs &OrderDialogs()
{
    static OrderWindowDialogs dialogs = OrderWindowDialogs::standard();
    return dialogs;
}

} // namespace zxf
