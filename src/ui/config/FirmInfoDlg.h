#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class TFirmInfoDlg;
}

namespace zxf {

// "Реквизиты фирмы": the firm's own data of the firm settings. OK copies every field back into
// the settings (written to the ini file when the run ends); Cancel changes nothing.
class TFirmInfoDlg : public QDialog
{
    Q_OBJECT
public:
    explicit TFirmInfoDlg(QWidget *parent = nullptr);
    ~TFirmInfoDlg() override;

    bool Execute();
    // Puts a logo path into the field and its picture into the preview.
    void setLogo(const QString &path);

private:
    void fillFromSetup();
    void copyToSetup() const;
    void browseLogo();

    std::unique_ptr<Ui::TFirmInfoDlg> m_ui;
};

// Shows the firm requisites dialog modally; true when it was closed with OK.
bool ShowFirmDialog(QWidget *parent = nullptr);

} // namespace zxf
