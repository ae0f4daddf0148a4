#pragma once

#include <QDialog>

namespace zxf {

class TzxfConstruction;

// The fitting set dialog: systems, complects and options per sash, the preview, the computed
// article list with hand edits; applies them to the position.
class TSetFurnDlg : public QDialog
{
    Q_OBJECT
public:
    explicit TSetFurnDlg(QWidget *parent = nullptr);
    ~TSetFurnDlg() override;

    // True on OK. A null position shows "Указатель на текущий объект = nil!" and gives false.
    bool Execute(TzxfConstruction *position);
};

} // namespace zxf
