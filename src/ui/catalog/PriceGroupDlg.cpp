#include "ui/catalog/PriceGroupDlg.h"

namespace zxf {

TPriceGroupDlg::TPriceGroupDlg(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Справочник ценновых групп (скидки)"));
}

} // namespace zxf
