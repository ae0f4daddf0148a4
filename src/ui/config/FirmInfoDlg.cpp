/*
 * Dialog for the firm's requisites. A table of member-pointer pairs links each line edit of the
 * generated form to a string of the setup, so filling and copying are the same loop in opposite
 * directions. Execute fills the fields, runs the dialog modally and copies back only on OK. The
 * logo field also drives a preview picture that setLogo loads.
 */
#include "ui/config/FirmInfoDlg.h"
#include "ui_FirmInfoDlg.h"

#include "config/Setup.h"
#include "ui/common/FileDialogs.h"
#include "ui/common/Guarded.h"

#include <QFileInfo>
#include <QImageReader>

namespace zxf {

namespace {

// Each field of the dialog and the setting it edits.
struct FirmField
{
    QLineEdit *Ui::TFirmInfoDlg::*edit;
    QString TzxfSetup::*setting;
};

// A new field needs only a new row here; the order of the rows does not matter.
const FirmField kFields[] = {
    {&Ui::TFirmInfoDlg::NameEdit, &TzxfSetup::FirmName},
    {&Ui::TFirmInfoDlg::AddressEdit, &TzxfSetup::Address},
    {&Ui::TFirmInfoDlg::JustAddressEdit, &TzxfSetup::JustAddress},
    {&Ui::TFirmInfoDlg::ZipCodeEdit, &TzxfSetup::ZipCode},
    {&Ui::TFirmInfoDlg::Phone1Edit, &TzxfSetup::Phone1},
    {&Ui::TFirmInfoDlg::Phone2Edit, &TzxfSetup::Phone2},
    {&Ui::TFirmInfoDlg::Phone3Edit, &TzxfSetup::Phone3},
    {&Ui::TFirmInfoDlg::FaxEdit, &TzxfSetup::Fax},
    {&Ui::TFirmInfoDlg::EMailEdit, &TzxfSetup::EMail},
    {&Ui::TFirmInfoDlg::InternetEdit, &TzxfSetup::Internet},
    {&Ui::TFirmInfoDlg::INNEdit, &TzxfSetup::INN},
    {&Ui::TFirmInfoDlg::AccountEdit, &TzxfSetup::Account},
    {&Ui::TFirmInfoDlg::DirectorEdit, &TzxfSetup::Director},
    {&Ui::TFirmInfoDlg::BookKeeperEdit, &TzxfSetup::BookKeeper},
    {&Ui::TFirmInfoDlg::LogoEdit, &TzxfSetup::Logo},
};

} // namespace

TFirmInfoDlg::TFirmInfoDlg(QWidget *parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::TFirmInfoDlg>())
{
    m_ui->setupUi(this);
    connect(m_ui->OKBut, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_ui->CancelBut, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_ui->LogoBrowseBut, &QToolButton::clicked, this, [this] { Guarded([this] { browseLogo(); }); });
}

TFirmInfoDlg::~TFirmInfoDlg() = default;

void TFirmInfoDlg::fillFromSetup()
{
    const TzxfSetup &setup = Setup();
    for (const FirmField &field : kFields)
        (m_ui.get()->*field.edit)->setText(setup.*field.setting);
    // The loop already wrote the logo text; setLogo writes it again and loads the preview.
    setLogo(setup.Logo);
}

void TFirmInfoDlg::copyToSetup() const
{
    TzxfSetup &setup = Setup();
    for (const FirmField &field : kFields)
        setup.*field.setting = (m_ui.get()->*field.edit)->text();
}

void TFirmInfoDlg::setLogo(const QString &path)
{
    m_ui->LogoEdit->setText(path);
    m_ui->Image->clear();
    // An empty path or one that is no existing file leaves the preview cleared and keeps the text.
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return;
    QImageReader reader(path);
    const QImage image = reader.read();
    if (image.isNull())
        return; // a picture the program cannot read leaves the preview empty
    m_ui->Image->setPixmap(QPixmap::fromImage(
        image.scaled(m_ui->Image->size() - QSize(4, 4), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

void TFirmInfoDlg::browseLogo()
{
    FileDialogRequest request;
    request.mode = FileDialogRequest::Mode::OpenFile;
    request.objectName = QStringLiteral("LogoOpenDlg");
    request.title = QStringLiteral("Логотип");
    // The string alternates descriptions and patterns, separated by '|'.
    request.filters = FileDialogFilters(QStringLiteral(
        "Windows Bitmap Files (*.bmp)|*.bmp|Windows Metafile (*.wmf)|*.wmf|Рисунки (*.png *.jpg *.jpeg)|*.png;*.jpg;*.jpeg"));
    // The dialog opens in the folder of the current logo path.
    request.folder = QFileInfo(m_ui->LogoEdit->text()).absolutePath();
    const auto chosen = RunFileDialog(this, request);
    // A cancelled dialog or an empty choice leaves field and preview as they were.
    if (chosen && !chosen->files.isEmpty())
        setLogo(chosen->files.first());
}

bool TFirmInfoDlg::Execute()
{
    fillFromSetup();
    // Anything but Accepted returns before copyToSetup, so Cancel leaves the setup untouched.
    if (exec() != QDialog::Accepted)
        return false;
    copyToSetup();
    return true;
}

bool ShowFirmDialog(QWidget *parent)
{
    TFirmInfoDlg dialog(parent);
    return dialog.Execute();
}

} // namespace zxf
