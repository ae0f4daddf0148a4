#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class TBtnDlg2;
}

namespace zxf {

// The two-button question: a picture, the text centred and wrapped, two buttons with the
// caller's captions; the window caption is the title.
class TBtnDlg2 : public QDialog
{
    Q_OBJECT
public:
    TBtnDlg2(const QString &text, const QString &caption1, const QString &caption2, const QString &title,
             QWidget *parent = nullptr);
    ~TBtnDlg2() override;

    // 1 or 2 for the button pressed, 0 when the window was closed otherwise.
    int Execute();

private:
    std::unique_ptr<Ui::TBtnDlg2> m_ui;
};

} // namespace zxf
