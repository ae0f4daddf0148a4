#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class TCatalogDlg;
}

namespace zxf {

// "Справочник комплектующих": the articles of the catalog edited in place, with the currency
// and price group of the current article chosen from drop-down lists, and a printed list of
// the whole catalog. Rows are neither added nor deleted here. Every activation lays the window
// out over the main window again (see fitToMainWindow).
class TCatalogDlg : public QDialog
{
    Q_OBJECT
public:
    explicit TCatalogDlg(QWidget *parent = nullptr);
    ~TCatalogDlg() override;

    // Screen position 50, 50 and the main window's client size less 100 in each direction.
    void fitToMainWindow();
    // The preview of the printed catalog (also saves it as PDF).
    void PrintButClick();

protected:
    bool event(QEvent *event) override;

private:
    void setupGrid();

    std::unique_ptr<Ui::TCatalogDlg> m_ui;
};

} // namespace zxf
