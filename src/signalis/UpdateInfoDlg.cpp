/*
 * Shows the update offer from the instance's current reply, and lets the user print it, open its
 * address, request the update or decline that version. Execute copies the offer, the request
 * record and the config path before the window runs, so the buttons work on those copies. done
 * stores a declined version whenever the window closes, and Print rebuilds captions and offer as
 * one HTML document.
 */
#include "signalis/UpdateInfoDlg.h"
#include "ui_UpdateInfoDlg.h"

#include "signalis/HtmlView.h"
#include "signalis/IgnoredVersion.h"
#include "signalis/OpenAddress.h"
#include "signalis/SignalisBoxes.h"
#include "signalis/SupportContacts.h"
#include "signalis/UpdateRequestFormDlg.h"

#include <QPrintDialog>
#include <QPrinter>

namespace zxf {

namespace {

// A caption of the design with its "%s" filled.
void FormatCaption(QWidget *control, const char *property, const QString &value)
{
    // Every "%s" is replaced, so a caption such as "Version %s" with the value "5.2" becomes
    // "Version 5.2". The placeholder is then gone, so a caption is filled only once per window.
    control->setProperty(property, control->property(property).toString().replace(QLatin1String("%s"), value));
}

// The offer's address as a link, for an offer that has no text of its own.
QString AddressFragment(const QString &url)
{
    // The escaped address goes into both href and the link text, so characters such as & or quotes
    // stay text.
    const QString escaped = url.toHtmlEscaped();
    return QStringLiteral("<p><a href=\"%1\">%1</a></p>").arg(escaped);
}

} // namespace

TUpdateInfoDlg::TUpdateInfoDlg(QWidget *parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::TUpdateInfoDlg>())
{
    m_ui->setupUi(this);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowFlag(Qt::WindowMinMaxButtonsHint, true);
    QFont title = m_ui->TitleLabel->font();
    title.setBold(true);
    title.setPixelSize(13);
    m_ui->TitleLabel->setFont(title);
    QPalette red = m_ui->NewVerLabel->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    m_ui->NewVerLabel->setPalette(red);
    m_ui->WebBrowser1->setContentsMargins(5, 5, 5, 5);
    m_ui->SupportMemo->setPlainText(SupportContactsText);

    connect(m_ui->btnClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_ui->btnMoreInfo, &QPushButton::clicked, this, [this] { OpenAddress(FUpdateInfoDTO.url); });
    connect(m_ui->btnUpdate, &QPushButton::clicked, this, [this] {
        // A new request window is parented to this one; an error from it appears in an error box
        // and does not leave the click handler.
        GuardedHandler(this, [this] { TUpdateRequestFormDlg(this).Execute(FSignalis, FUpdateInfoDTO.version, FRequstDTO); });
    });
    connect(m_ui->btnPrint, &QPushButton::clicked, this, [this] { GuardedHandler(this, [this] { btnPrintClick(); }); });
}

TUpdateInfoDlg::~TUpdateInfoDlg() = default;

bool TUpdateInfoDlg::Execute(std::shared_ptr<ISignalis> signalis)
{
    FSignalis = std::move(signalis);
    const std::shared_ptr<const TResponseDTO> response = FSignalis->GetResponse_DTO();
    // With no reply or no offer, the window shows an empty offer: blank version, text and address.
    FUpdateInfoDTO = response && response->update_info ? *response->update_info : TUpdateInfoDTO();
    FRequstDTO = FSignalis->GetRequestDTO();
    FRegistryConfigPath = FSignalis->GetConfigPath();

    FormatCaption(m_ui->CurrentVerLabel, "text", FRequstDTO ? FRequstDTO->reg_data.currentversion : QString());
    FormatCaption(m_ui->NewVerLabel, "text", FUpdateInfoDTO.version);
    FormatCaption(m_ui->StopViewCheck, "text", FUpdateInfoDTO.version);
    // The view shows HTML, not web pages: an offer without a text shows its address as a link.
    m_ui->WebBrowser1->setFragment(!FUpdateInfoDTO.text.isEmpty() ? FUpdateInfoDTO.text
                                                                  : AddressFragment(FUpdateInfoDTO.url));
    m_ui->btnMoreInfo->setEnabled(!FUpdateInfoDTO.url.isEmpty());
    return exec() == QDialog::Accepted;
}

void TUpdateInfoDlg::done(int result)
{
    // done is reached on every close, including btnClose's reject, so a checked box stores the
    // version whichever way the window closes; a failed write shows an error box and the window
    // still closes.
    if (m_ui->StopViewCheck->isChecked()) {
        GuardedHandler(this, [this] { WriteIgnoredVersion(FRegistryConfigPath, FUpdateInfoDTO.version); });
    }
    QDialog::done(result);
}

void TUpdateInfoDlg::btnPrintClick()
{
    QPrinter printer;
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() == QDialog::Accepted)
        Print(printer);
}

void TUpdateInfoDlg::Print(QPrinter &printer) const
{
    // The captions are escaped as plain text, while the offer's fragment is appended as HTML
    // unchanged.
    QString html = QStringLiteral("<h2>%1</h2><p><b>%2</b><br><b>%3</b></p><p>%4</p>")
                       .arg(m_ui->TitleLabel->text().toHtmlEscaped(), m_ui->CurrentVerLabel->text().toHtmlEscaped(),
                            m_ui->NewVerLabel->text().toHtmlEscaped(), m_ui->WhatsNewLabel->text().toHtmlEscaped());
    html += m_ui->WebBrowser1->fragment();
    html += QStringLiteral("<p><b>%1</b></p><p>%2</p>")
                .arg(m_ui->UpdateHowLabel->text().toHtmlEscaped(),
                     SupportContactsText.toHtmlEscaped().replace(QLatin1Char('\n'), QLatin1String("<br>")));
    TFragmentDocument document;
    document.setHtml(html);
    document.print(&printer);
}

} // namespace zxf
