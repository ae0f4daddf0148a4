#include "ui/catalog/CurrencyDlg.h"

namespace zxf {

TCurrencyDlg::TCurrencyDlg(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Курсы валют"));
}

} // namespace zxf
