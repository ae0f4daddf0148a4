/*
 * Specialises the feedback form for update requests by overriding its hooks: check validates the
 * fields with CheckUpdateRequest, and request applies them to the stored record with
 * WithUpdateRequest. Execute stores the instance, the version and the record before the window
 * runs.
 */
#include "signalis/UpdateRequestFormDlg.h"
#include "ui_UpdateRequestFormDlg.h"

namespace zxf {

TUpdateRequestFormDlg::TUpdateRequestFormDlg(QWidget *parent)
    : TFeedbackFormDlg(parent)
    , m_ui(std::make_unique<Ui::TUpdateRequestFormDlg>())
{
    m_ui->setupUi(this);
    // The dialog is fixed at its layout's size and cannot be resized.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    setUpControls({m_ui->CustomerEdit, m_ui->NameEdit, m_ui->PhoneEdit, m_ui->EMailEdit, nullptr, m_ui->btnUpdate,
                   m_ui->btnClose});
}

TUpdateRequestFormDlg::~TUpdateRequestFormDlg() = default;

bool TUpdateRequestFormDlg::Execute(std::shared_ptr<ISignalis> signalis, const QString &ACurrentVersion,
                                    std::shared_ptr<const TRequestDTO> ARequestDTO)
{
    setSignalis(std::move(signalis));
    FCurrentVersion = ACurrentVersion;
    FRequestDTO = std::move(ARequestDTO);
    return exec() == QDialog::Accepted;
}

std::optional<FeedbackProblem> TUpdateRequestFormDlg::check(const FeedbackFields &fields) const
{
    return CheckUpdateRequest(fields);
}

TRequestDTO TUpdateRequestFormDlg::request(const FeedbackFields &fields) const
{
    // When no record was given, the form's fields are applied to an empty TRequestDTO.
    return WithUpdateRequest(FRequestDTO ? *FRequestDTO : TRequestDTO(), fields);
}

} // namespace zxf
