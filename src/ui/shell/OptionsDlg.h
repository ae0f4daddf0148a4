#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class TOptionsDlg;
}

namespace zxf {

// "Параметры": the user's switches of the firm settings. OK copies every box back; Cancel
// changes nothing. The settings reach their store when the run ends.
class TOptionsDlg : public QDialog
{
    Q_OBJECT
public:
    explicit TOptionsDlg(QWidget *parent = nullptr);
    ~TOptionsDlg() override;

    bool Execute();

private:
    std::unique_ptr<Ui::TOptionsDlg> m_ui;
};

} // namespace zxf
