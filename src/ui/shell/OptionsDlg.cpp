/*
 * Edits five switches of the firm settings. Execute loads them from Setup() into the check boxes
 * and runs the dialog modally. Only when it is accepted does it write every box back to the
 * settings and return true.
 */
#include "ui/shell/OptionsDlg.h"
#include "ui_OptionsDlg.h"

#include "config/Setup.h"

namespace zxf {

TOptionsDlg::TOptionsDlg(QWidget *parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::TOptionsDlg>())
{
    m_ui->setupUi(this);
    connect(m_ui->OKBut, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_ui->CancelBut, &QPushButton::clicked, this, &QDialog::reject);
    // The dialog takes its layout's size and cannot be resized.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

TOptionsDlg::~TOptionsDlg() = default;

bool TOptionsDlg::Execute()
{
    TzxfSetup &setup = Setup();
    m_ui->AlertIfNotFullCheck->setChecked(setup.AlertIfNotFull);
    m_ui->AutoRegCheck->setChecked(setup.AutoReg);
    m_ui->AutoOpenRegCheck->setChecked(setup.AutoOpenReg);
    m_ui->MoveToRecycledCheck->setChecked(setup.MoveToRecycled);
    m_ui->AutoLoadCurrencyCheck->setChecked(setup.AutoLoadCurrency);
    // Any result other than OK, such as closing the window, leaves the settings untouched.
    if (exec() != QDialog::Accepted)
        return false;
    setup.AlertIfNotFull = m_ui->AlertIfNotFullCheck->isChecked();
    setup.AutoReg = m_ui->AutoRegCheck->isChecked();
    setup.AutoOpenReg = m_ui->AutoOpenRegCheck->isChecked();
    setup.MoveToRecycled = m_ui->MoveToRecycledCheck->isChecked();
    setup.AutoLoadCurrency = m_ui->AutoLoadCurrencyCheck->isChecked();
    return true;
}

} // namespace zxf
