#pragma once

#include "config/InstallConfig.h"

#include <QDialog>
#include <memory>

namespace Ui {
class TConfigListDlg;
}

namespace zxf {

// "Конфигурация": the pick-only list of the installation configurations offered at start.
class TConfigListDlg : public QDialog
{
    Q_OBJECT
public:
    explicit TConfigListDlg(QWidget *parent = nullptr);
    ~TConfigListDlg() override;

    void setConfigurations(const QStringList &names, int preselected);
    QString chosenConfiguration() const;

    // The start-up check's chooser: shows this dialog modally.
    static ConfigChooser Chooser();

private:
    std::unique_ptr<Ui::TConfigListDlg> m_ui;
};

} // namespace zxf
