#pragma once

#include <QDialog>
#include <QPersistentModelIndex>
#include <memory>

namespace Ui {
class TPriceGroupDlg;
}

namespace zxf {

// "Справочник ценновых групп (скидки)": the price groups and their reductions edited in place.
// The grid inserts a row with Insert and deletes the current one with Ctrl+Delete, without
// asking; an inserted row nobody filled in is dropped when the focus leaves the grid. Closing
// neither posts nor cancels pending edits.
class TPriceGroupDlg : public QDialog
{
    Q_OBJECT
public:
    explicit TPriceGroupDlg(QWidget *parent = nullptr);
    ~TPriceGroupDlg() override;

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setupGrid();
    void dropUnchangedInsert(QWidget *nowFocused);

    std::unique_ptr<Ui::TPriceGroupDlg> m_ui;
    QPersistentModelIndex m_inserted; // the row the grid inserted, while nobody changed it
};

} // namespace zxf
