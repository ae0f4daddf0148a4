#pragma once

#include "ui/exports/ExportDlg.h"

#include <memory>

namespace Ui {
class TWMExpTBMDlg;
}

namespace zxf {

// Экспорт "ТБМ Навигатор": the request file of the TBM ordering program.
class TWMExpTBMDlg : public TExportDlg
{
    Q_OBJECT
public:
    explicit TWMExpTBMDlg(QWidget *parent = nullptr);
    ~TWMExpTBMDlg() override;

protected:
    // The Vorne dialog: the same form for another format.
    TWMExpTBMDlg(ExportKind kind, QWidget *parent);

private:
    std::unique_ptr<Ui::TWMExpTBMDlg> m_ui;
};

// Экспорт "Ворне Бела": the TBM dialog's fields for the Vorne file.
class TWMExpVorneDlg : public TWMExpTBMDlg
{
    Q_OBJECT
public:
    explicit TWMExpVorneDlg(QWidget *parent = nullptr);
};

} // namespace zxf
