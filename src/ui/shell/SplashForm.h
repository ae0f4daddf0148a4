#pragma once

#include <QWidget>
#include <memory>

namespace Ui {
class TSplashForm;
}

namespace zxf {

// The window shown while the data modules and the main window are built: the product, a
// status line and the progress.
class TSplashForm : public QWidget
{
    Q_OBJECT
public:
    explicit TSplashForm(QWidget *parent = nullptr);
    ~TSplashForm() override;

    // Sets the status line and the progress and paints them at once.
    void setStatus(const QString &text);
    void setProgress(int percent);
    QString status() const;
    int progress() const;

private:
    std::unique_ptr<Ui::TSplashForm> m_ui;
};

} // namespace zxf
