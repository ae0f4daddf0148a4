/*
 * Edits the FTP settings held in the program setup. Execute copies them into the fields, runs the
 * dialog, and writes all of them back only on OK. OK closes only when the port text reads as an
 * integer, so Execute never fails reading it afterwards. Cancel leaves the setup untouched.
 */
#include "ui/shell/FTPSetupDlg.h"
#include "ui_FTPSetupDlg.h"

#include "config/Setup.h"
#include "ui/common/Guarded.h"

namespace zxf {

TFTPSetupDlg::TFTPSetupDlg(QWidget *parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::TFTPSetupDlg>())
{
    m_ui->setupUi(this);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    // The port is read before the dialog closes, so a text that is no number keeps it open.
    connect(m_ui->OKBut, &QPushButton::clicked, this, [this] {
        // Guarded turns a failed integer read into false, which keeps the dialog open on the bad
        // port.
        if (Guarded([this] { m_ui->PortEdit->AsInteger(); }))
            accept();
    });
    connect(m_ui->CancelBut, &QPushButton::clicked, this, &QDialog::reject);
}

TFTPSetupDlg::~TFTPSetupDlg() = default;

bool TFTPSetupDlg::Execute()
{
    TzxfSetup &setup = Setup();
    m_ui->HostEdit->setText(setup.ftpHost);
    m_ui->PortEdit->setAsInteger(setup.ftpPort);
    m_ui->UserNameEdit->setText(setup.ftpUserName);
    m_ui->PasswordEdit->setText(setup.ftpPassword);
    m_ui->ftpDirEdit->setText(setup.ftpDir);
    m_ui->UploadFTPCheck->setChecked(setup.ftpUpload);
    if (exec() != QDialog::Accepted)
        return false;
    // Setup() is held by reference, so these assignments change the program's setup directly.
    setup.ftpHost = m_ui->HostEdit->text();
    setup.ftpPort = m_ui->PortEdit->AsInteger();
    setup.ftpUserName = m_ui->UserNameEdit->text();
    setup.ftpPassword = m_ui->PasswordEdit->text();
    setup.ftpDir = m_ui->ftpDirEdit->text();
    setup.ftpUpload = m_ui->UploadFTPCheck->isChecked();
    return true;
}

} // namespace zxf
