#pragma once

#include <QDialog>

namespace zxf {

class TCatalogDlg : public QDialog
{
    Q_OBJECT
public:
    explicit TCatalogDlg(QWidget *parent = nullptr);
};

} // namespace zxf
