/*
 * Builds the TBM form and hands its widgets to the shared export dialog. The Vorne dialog reuses
 * the same form through the protected constructor, passing its own kind and then renaming and
 * retitling the window.
 */
#include "ui/exports/WMExpTBMDlg.h"
#include "ui_WMExpTBMDlg.h"

namespace zxf {

TWMExpTBMDlg::TWMExpTBMDlg(QWidget *parent) : TWMExpTBMDlg(ExportKind::Tbm, parent)
{
}

TWMExpTBMDlg::TWMExpTBMDlg(ExportKind kind, QWidget *parent)
    : TExportDlg(kind, parent), m_ui(std::make_unique<Ui::TWMExpTBMDlg>())
{
    m_ui->setupUi(this);
    // No comment field is passed here, so OrderCommentEdit stays null and request() skips it.
    bindFields({m_ui->FirmIDEdit, m_ui->FirmNameEdit, m_ui->OrderNoEdit, m_ui->OrderNameEdit, m_ui->OrderDateEdit,
                m_ui->FileNameEdit},
               m_ui->OKBut, m_ui->CancelBut);
}

TWMExpTBMDlg::~TWMExpTBMDlg() = default;

TWMExpVorneDlg::TWMExpVorneDlg(QWidget *parent) : TWMExpTBMDlg(ExportKind::Vorne, parent)
{
    setObjectName(QStringLiteral("TWMExpVorneDlg"));
    setWindowTitle(QStringLiteral("Экспорт \"Ворне Бела\""));
}

} // namespace zxf
