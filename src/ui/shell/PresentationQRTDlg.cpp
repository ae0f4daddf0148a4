/*
 * Builds the white, borderless presentation dialog. It gives the title, vendor, maker and footer
 * their fonts, puts the product picture in both logos, and fills the vendor and maker texts from
 * DeploymentTexts. The footer is drawn in dark red. The OK button closes the dialog by accepting
 * it.
 */
#include "ui/shell/PresentationQRTDlg.h"
#include "ui_PresentationQRTDlg.h"

#include "ui/common/ProductArt.h"

namespace zxf {

namespace {

// Only the label's text colour changes; the rest of its palette stays.
void setColor(QLabel *label, const QColor &color)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

} // namespace

TPresentationQRTDlg::TPresentationQRTDlg(QWidget *parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::TPresentationQRTDlg>())
{
    m_ui->setupUi(this);
    MakeWhiteAndBorderless(this);
    connect(m_ui->OKBut, &QPushButton::clicked, this, &QDialog::accept);

    m_ui->TitleLabel->setFont(ShowcaseFont(QStringLiteral("Times New Roman"), 20));
    m_ui->TitleLabel->setText(QStringLiteral("Zorvex ФУРНИТУРА\nподбор оконной и дверной фурнитуры"));
    m_ui->VendorLogo->setPixmap(ProductPicture(72));
    m_ui->VendorName->setFont(ShowcaseFont(QStringLiteral("Arial"), 15));
    m_ui->VendorName->setText(DeploymentTexts::vendorName());
    m_ui->VendorContactMemo->setText(DeploymentTexts::vendorContacts());
    m_ui->MakerLogo->setPixmap(ProductPicture(72));
    m_ui->MakerName->setFont(ShowcaseFont(QStringLiteral("Arial"), 15));
    m_ui->MakerName->setText(DeploymentTexts::makerName());
    // The maker's address and contacts share one text, on separate lines.
    m_ui->MakerContactMemo->setText(DeploymentTexts::makerAddress() + QLatin1Char('\n')
                                    + DeploymentTexts::makerContacts());
    m_ui->ServicesMemo->setText(DeploymentTexts::makerServices());
    m_ui->FooterLabel->setFont(ShowcaseFont(QStringLiteral("Arial"), 11, false));
    m_ui->FooterLabel->setText(QStringLiteral("© Бренмар Софт. Все права защищены."));
    setColor(m_ui->FooterLabel, QColor(128, 0, 0));
    // A size smaller than this is not allowed, whatever the layout asks for.
    setMinimumSize(622, 510);
}

TPresentationQRTDlg::~TPresentationQRTDlg() = default;

} // namespace zxf
