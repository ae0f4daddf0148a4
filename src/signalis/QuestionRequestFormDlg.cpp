/*
 * Runs the question form modally. Execute stores the instance and the item, then the base form's
 * check and request hooks supply the question rules and the outgoing record.
 */
#include "signalis/QuestionRequestFormDlg.h"
#include "ui_QuestionRequestFormDlg.h"

#include <QTextCursor>

namespace zxf {

TQuestionRequestFormDlg::TQuestionRequestFormDlg(QWidget *parent)
    : TFeedbackFormDlg(parent)
    , m_ui(std::make_unique<Ui::TQuestionRequestFormDlg>())
{
    m_ui->setupUi(this);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    setUpControls({m_ui->CustomerEdit, m_ui->NameEdit, m_ui->PhoneEdit, m_ui->EMailEdit, m_ui->Memo, m_ui->btnUpdate,
                   m_ui->btnClose});
    connect(m_ui->Memo, &QPlainTextEdit::textChanged, this, [this] { MemoChange(); });
}

TQuestionRequestFormDlg::~TQuestionRequestFormDlg() = default;

bool TQuestionRequestFormDlg::Execute(std::shared_ptr<ISignalis> signalis, const TInfoDTO &item)
{
    // Both are stored before exec, because request reads them while the dialog is open.
    setSignalis(std::move(signalis));
    FInfoDTO = item;
    return exec() == QDialog::Accepted;
}

void TQuestionRequestFormDlg::MemoChange()
{
    QString text = m_ui->Memo->toPlainText();
    if (text.size() > QuestionLength) {
        // Typing or pasting beyond the limit keeps the first characters only.
        text.truncate(QuestionLength);
        // Without the blocker, setPlainText would fire textChanged and re-enter this method.
        const QSignalBlocker quiet(m_ui->Memo);
        m_ui->Memo->setPlainText(text);
        // Replacing the text puts the cursor at the start, so it is moved back to the end.
        m_ui->Memo->moveCursor(QTextCursor::End);
    }
    // Example: pasting 300 characters leaves 255, and the caption reads "Вопрос (255/255) *".
    m_ui->Label6->setText(QStringLiteral("Вопрос (%1/%2) *").arg(text.size()).arg(QuestionLength));
}

std::optional<FeedbackProblem> TQuestionRequestFormDlg::check(const FeedbackFields &fields) const
{
    return CheckQuestion(fields);
}

TRequestDTO TQuestionRequestFormDlg::request(const FeedbackFields &fields) const
{
    const std::shared_ptr<const TRequestDTO> current = signalis()->GetRequestDTO();
    // Without a stored request record, a default-constructed one is filled instead.
    return WithQuestion(current ? *current : TRequestDTO(), fields, FInfoDTO);
}

} // namespace zxf
