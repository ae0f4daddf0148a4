#pragma once

#include <QDialog>

namespace zxf {

class TPriceGroupDlg : public QDialog
{
    Q_OBJECT
public:
    explicit TPriceGroupDlg(QWidget *parent = nullptr);
};

} // namespace zxf
