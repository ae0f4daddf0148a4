/*
 * Builds the about box: the product picture and name in a large red font, the maker texts, and a
 * two-column grid of captions and values filled from VersionRows. VersionRows is static, so the
 * same rows can be read without opening the dialog. The grid's row height follows the font, and
 * its minimum height leaves room for seven rows.
 */
#include "ui/shell/AboutDlg.h"
#include "ui_AboutDlg.h"

#include "core/ProcessUtils.h"
#include "orders/Order.h"
#include "orders/OrderSelection.h"
#include "ui/common/ProductArt.h"

#include <QHeaderView>

namespace zxf {

QList<QPair<QString, QString>> TAboutDlg::VersionRows()
{
    return {{QStringLiteral("Версия"), QStringLiteral("3.81")},
            {QStringLiteral("Сборка"), ProgramFileVersion()},
            {QStringLiteral("Редакция"), QStringLiteral("Русская")},
            {QStringLiteral("Версия *.zxf"), TzxfOrder::CurrentVersion},
            {QStringLiteral("Версия *.zsf"), TzxfOrderSelection::CurrentVersion},
            {QStringLiteral("Модификация"), QStringLiteral("3.81.5.400")}};
}

TAboutDlg::TAboutDlg(QWidget *parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::TAboutDlg>())
{
    m_ui->setupUi(this);
    MakeWhiteAndBorderless(this);
    connect(m_ui->OKBut, &QPushButton::clicked, this, &QDialog::accept);

    m_ui->ProductPicture->setPixmap(ProductPicture(96));
    m_ui->ProductName->setFont(ShowcaseFont(QStringLiteral("Times New Roman"), 28));
    QPalette red = m_ui->ProductName->palette();
    red.setColor(QPalette::WindowText, QColor(192, 0, 0));
    m_ui->ProductName->setPalette(red);
    m_ui->MakerNameMemo->setText(DeploymentTexts::makerName());
    m_ui->MakerAddressMemo->setText(DeploymentTexts::makerAddress() + QLatin1Char('\n')
                                    + DeploymentTexts::makerContacts());

    const auto rows = VersionRows();
    QTableWidget *grid = m_ui->VersionGrid;
    grid->setColumnCount(2);
    grid->setRowCount(17);
    // Each row is the font's height plus four pixels; the minimum height below multiplies that
    // height by seven.
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 4);
    grid->setColumnWidth(0, 140);
    for (int row = 0; row < rows.size(); ++row) {
        grid->setItem(row, 0, new QTableWidgetItem(rows.at(row).first));
        grid->setItem(row, 1, new QTableWidgetItem(rows.at(row).second));
    }
    grid->setMinimumHeight(grid->verticalHeader()->defaultSectionSize() * 7);
    setMinimumSize(560, 393);
}

TAboutDlg::~TAboutDlg() = default;

} // namespace zxf
