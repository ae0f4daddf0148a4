/*
 * Edits one fitting line. Execute fills the fields from the given values and runs the dialog.
 * accept reads the values back into members that the getters return. The article button lets the
 * user pick an article key from the catalog table.
 */
#include "ui/orders/ChangeFurnDlg.h"
#include "ui_ChangeFurnDlg.h"

#include "catalog/DM.h"
#include "ui/common/Guarded.h"
#include "ui/orders/SelectArticleDlg.h"

namespace zxf {

TChangeFurnDlg::TChangeFurnDlg(QWidget *parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::TChangeFurnDlg>())
{
    m_ui->setupUi(this);
    for (TNumEdit *count : {m_ui->NumEdit, m_ui->SideNoEdit}) {
        count->setNumStyle(TNumEdit::nsInteger);
        count->setDigits(5);
    }
    m_ui->LenEdit->setNumStyle(TNumEdit::nsFloat);
    m_ui->LenEdit->setDigits(5);
    m_ui->LenEdit->setDecimals(0); // whole millimetres
    connect(m_ui->ArticleBut, &QToolButton::clicked, this, [this] { Guarded([this] { chooseArticle(); }); });
    connect(m_ui->OkBut, &QPushButton::clicked, this, &TChangeFurnDlg::accept);
    connect(m_ui->CancelBut, &QPushButton::clicked, this, &QDialog::reject);
}

TChangeFurnDlg::~TChangeFurnDlg() = default;

bool TChangeFurnDlg::Execute(const QString &article, int sideNo, const QString &note, double length, int quantity)
{
    m_ui->ArticleEdit->setText(article);
    m_ui->SideNoEdit->setAsInteger(sideNo);
    m_ui->CommentEdit->setText(note);
    m_ui->LenEdit->setAsFloat(length);
    m_ui->NumEdit->setAsInteger(quantity);
    m_ui->ArticleEdit->setFocus();
    return exec() == QDialog::Accepted;
}

void TChangeFurnDlg::accept()
{
    // All three numbers are read inside one Guarded call. If any conversion fails the dialog stays
    // open, and the numbers read before the failure are already stored in their members.
    const bool read = Guarded([this] {
        m_quantity = m_ui->NumEdit->AsInteger();
        m_length = m_ui->LenEdit->AsFloat();
        m_sideNo = m_ui->SideNoEdit->AsInteger();
    });
    if (!read)
        return;
    // The text fields are taken only after the numbers succeed, so an OK that is refused leaves
    // the article and the note unchanged.
    m_article = m_ui->ArticleEdit->text();
    m_note = m_ui->CommentEdit->text();
    QDialog::accept();
}

void TChangeFurnDlg::chooseArticle()
{
    TDM *dm = DM();
    // Without the data module there is no catalog to pick from, so the button does nothing.
    if (!dm)
        return;
    TSelectArticleDlg list(this);
    // Lists the catalog table by ID and Name, keyed on ID. Only a confirmed pick replaces the
    // article text.
    if (list.Execute(*dm->T_Catalog, QStringLiteral("ID"), QString(), 0, 0, QModelIndex(),
                     {QStringLiteral("ID"), QStringLiteral("Name")}, QString(), QStringLiteral("ID")))
        m_ui->ArticleEdit->setText(list.SelectedKey());
}

} // namespace zxf
