#include "ui/orders/SimplePosPropDlg.h"

#include "engine/Construction.h"
#include "orders/Order.h"

namespace zxf {

TSimplePosPropDlg::TSimplePosPropDlg(QWidget *parent) : QDialog(parent) {}

TSimplePosPropDlg::~TSimplePosPropDlg() = default;

bool TSimplePosPropDlg::Execute(TzxfOrder &, TzxfConstruction *position)
{
    return position && exec() == QDialog::Accepted;
}

} // namespace zxf
