#include "ui/orders/OrderPropDlg.h"

#include "orders/Order.h"

namespace zxf {

TOrderPropDlg::TOrderPropDlg(QWidget *parent) : QDialog(parent) {}

TOrderPropDlg::~TOrderPropDlg() = default;

bool TOrderPropDlg::Execute(TzxfOrder &, bool &PriceChanged)
{
    PriceChanged = false;
    return exec() == QDialog::Accepted;
}

} // namespace zxf
