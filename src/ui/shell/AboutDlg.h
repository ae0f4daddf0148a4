#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class TAboutDlg;
}

namespace zxf {

// "О программе": the product, its maker, and the versions of the program and its file formats.
class TAboutDlg : public QDialog
{
    Q_OBJECT
public:
    explicit TAboutDlg(QWidget *parent = nullptr);
    ~TAboutDlg() override;

    // The rows of the version grid: caption and value.
    static QList<QPair<QString, QString>> VersionRows();

private:
    std::unique_ptr<Ui::TAboutDlg> m_ui;
};

} // namespace zxf
