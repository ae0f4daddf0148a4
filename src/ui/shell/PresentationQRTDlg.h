#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class TPresentationQRTDlg;
}

namespace zxf {

// The presentation of the fittings vendor this edition is built for and of the maker, shown
// at start and from "О Нас...".
class TPresentationQRTDlg : public QDialog
{
    Q_OBJECT
public:
    explicit TPresentationQRTDlg(QWidget *parent = nullptr);
    ~TPresentationQRTDlg() override;

private:
    std::unique_ptr<Ui::TPresentationQRTDlg> m_ui;
};

} // namespace zxf
