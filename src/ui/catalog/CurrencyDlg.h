#pragma once

#include <QDialog>

namespace zxf {

class TCurrencyDlg : public QDialog
{
    Q_OBJECT
public:
    explicit TCurrencyDlg(QWidget *parent = nullptr);
};

} // namespace zxf
