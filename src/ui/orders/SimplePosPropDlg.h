#pragma once

#include <QDialog>

namespace zxf {

class TzxfConstruction;
class TzxfOrder;

// The position dialog: kind, figure and sizes of a new position; it builds the contour.
class TSimplePosPropDlg : public QDialog
{
    Q_OBJECT
public:
    explicit TSimplePosPropDlg(QWidget *parent = nullptr);
    ~TSimplePosPropDlg() override;

    // True when the user pressed OK and the position was built; a null position gives false.
    // The position belongs to the order but need not be in its list yet.
    bool Execute(TzxfOrder &order, TzxfConstruction *position);
};

} // namespace zxf
