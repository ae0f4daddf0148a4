#include "ui/catalog/CatalogDlg.h"

namespace zxf {

TCatalogDlg::TCatalogDlg(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Справочник комплектующих"));
}

} // namespace zxf
