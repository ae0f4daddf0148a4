/*
 * Builds the frameless splash window and centres it on the primary screen's available area. Its
 * setters repaint at once, because the start-up work runs before the message loop, where an
 * ordinary update would wait to be painted.
 */
#include "ui/shell/SplashForm.h"
#include "ui_SplashForm.h"

#include "ui/common/ProductArt.h"

#include <QGuiApplication>
#include <QScreen>

namespace zxf {

TSplashForm::TSplashForm(QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
    , m_ui(std::make_unique<Ui::TSplashForm>())
{
    m_ui->setupUi(this);
    MakeWhiteAndBorderless(this);
    m_ui->ProductPicture->setPixmap(ProductPicture(52));
    m_ui->ProductCaption->setFont(ShowcaseFont(QStringLiteral("Times New Roman"), 26));
    m_ui->VersionCaption->setFont(ShowcaseFont(QStringLiteral("Arial"), 13));
    QPalette red = m_ui->VersionCaption->palette();
    red.setColor(QPalette::WindowText, QColor(192, 0, 0));
    m_ui->VersionCaption->setPalette(red);
    setMinimumSize(314, 127);
    // The size is settled before centring, so rect() gives the final size.
    adjustSize();
    // Without a primary screen the window stays where it was placed.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

TSplashForm::~TSplashForm() = default;

void TSplashForm::setStatus(const QString &text)
{
    m_ui->LoadLab->setText(text);
    m_ui->LoadLab->repaint();
}

void TSplashForm::setProgress(int percent)
{
    m_ui->ProgressBar->setValue(percent);
    m_ui->ProgressBar->repaint();
}

QString TSplashForm::status() const { return m_ui->LoadLab->text(); }

int TSplashForm::progress() const { return m_ui->ProgressBar->value(); }

} // namespace zxf
