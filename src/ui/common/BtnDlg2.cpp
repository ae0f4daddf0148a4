/*
 * Shows a two-button question whose buttons end the modal loop with codes 1 and 2. Execute maps
 * any other ending, such as closing the window or pressing Escape, to 0.
 */
#include "ui/common/BtnDlg2.h"
#include "ui_BtnDlg2.h"

#include "ui/common/MessageBoxes.h"

#include <QPushButton>
#include <QStyle>

namespace zxf {

TBtnDlg2::TBtnDlg2(const QString &text, const QString &caption1, const QString &caption2, const QString &title,
                   QWidget *parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::TBtnDlg2>())
{
    m_ui->setupUi(this);
    setWindowTitle(title);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    const int iconSize = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    m_ui->Picture->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion, nullptr, this).pixmap(iconSize));
    m_ui->TextLab->setText(DialogMessageSink::displayText(text));
    m_ui->Button1->setText(caption1);
    m_ui->Button2->setText(caption2);
    for (QPushButton *button : {m_ui->Button1, m_ui->Button2})
        button->setMinimumWidth(std::max(100, button->sizeHint().width() + 16));
    connect(m_ui->Button1, &QPushButton::clicked, this, [this] { done(1); });
    connect(m_ui->Button2, &QPushButton::clicked, this, [this] { done(2); });
    // With a fixed size constraint the window takes the layout's size and cannot be resized.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

TBtnDlg2::~TBtnDlg2() = default;

int TBtnDlg2::Execute()
{
    const int result = exec();
    return result == 1 || result == 2 ? result : 0;
}

} // namespace zxf
