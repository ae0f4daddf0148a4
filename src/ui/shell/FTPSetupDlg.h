#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class TFTPSetupDlg;
}

namespace zxf {

// "Настройка FTP": the server the XML export uploads to. OK copies every field back into the
// firm settings (the port as a number); Cancel changes nothing.
class TFTPSetupDlg : public QDialog
{
    Q_OBJECT
public:
    explicit TFTPSetupDlg(QWidget *parent = nullptr);
    ~TFTPSetupDlg() override;

    bool Execute();

private:
    std::unique_ptr<Ui::TFTPSetupDlg> m_ui;
};

} // namespace zxf
