#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class TCurrencyDlg;
}

namespace zxf {

// "Курсы валют" (the caller gives the caption): the exchange rates edited in place. However
// the window closes, a pending edit is posted first, so Cancel keeps every change and differs
// from OK only in the result; a post the table refuses is shown and keeps the window open.
class TCurrencyDlg : public QDialog
{
    Q_OBJECT
public:
    explicit TCurrencyDlg(QWidget *parent = nullptr);
    ~TCurrencyDlg() override;

    void done(int result) override;

private:
    bool postPendingEdit();

    std::unique_ptr<Ui::TCurrencyDlg> m_ui;
};

} // namespace zxf
