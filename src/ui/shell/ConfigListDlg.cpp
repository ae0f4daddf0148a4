/*
 * Offers a list of configuration names in a fixed-size modal dialog, and packages it as the
 * chooser the start-up check calls.
 */
#include "ui/shell/ConfigListDlg.h"
#include "ui_ConfigListDlg.h"

namespace zxf {

TConfigListDlg::TConfigListDlg(QWidget *parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::TConfigListDlg>())
{
    m_ui->setupUi(this);
    connect(m_ui->OkBut, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_ui->CancelBut, &QPushButton::clicked, this, &QDialog::reject);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

TConfigListDlg::~TConfigListDlg() = default;

void TConfigListDlg::setConfigurations(const QStringList &names, int preselected)
{
    m_ui->ConfigCombo->clear();
    m_ui->ConfigCombo->addItems(names);
    // preselected picks the entry shown first; chosenConfiguration returns the combo's current
    // text.
    m_ui->ConfigCombo->setCurrentIndex(preselected);
}

QString TConfigListDlg::chosenConfiguration() const
{
    return m_ui->ConfigCombo->currentText();
}

ConfigChooser TConfigListDlg::Chooser()
{
    // The chooser shows a parentless dialog; on cancel it returns false and leaves chosen as it
    // was.
    return [](const QStringList &names, int preselected, QString &chosen) {
        TConfigListDlg dialog;
        dialog.setConfigurations(names, preselected);
        if (dialog.exec() != QDialog::Accepted)
            return false;
        chosen = dialog.chosenConfiguration();
        return true;
    };
}

} // namespace zxf
