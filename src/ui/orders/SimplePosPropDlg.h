#pragma once

#include <QDialog>
#include <QList>
#include <QPixmap>
#include <memory>

namespace Ui {
class TSimplePosPropDlg;
}

namespace zxf {

class TNumEdit;
class TzxfConstruction;
class TzxfOrder;

// "Новая позиция": kind, figure and sizes of a new position; OK builds its contour.
class TSimplePosPropDlg : public QDialog
{
    Q_OBJECT
public:
    explicit TSimplePosPropDlg(QWidget *parent = nullptr);
    ~TSimplePosPropDlg() override;

    // True when the user pressed OK and the position was built; a null position gives false.
    // The position belongs to the order but need not be in its list yet. A failure while
    // building restores the position, is shown in the error box and gives false.
    bool Execute(TzxfOrder &order, TzxfConstruction *position);

    // The picture of a figure (0 to 7): the outline the position gets, drawn as the order
    // window draws positions, on a square of `side` pixels.
    static QPixmap FigurePicture(int figure, int side, qreal devicePixelRatio);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void prepare(const TzxfOrder &order);
    void applyFigure();
    void setSizeField(TNumEdit *edit, bool on, double value);
    void widthChanged();
    void sizeXChanged();
    void sizeYChanged();
    void radiusChanged();
    void raiseRadius();
    void buildPosition(const TzxfOrder &order, TzxfConstruction &position);

    std::unique_ptr<Ui::TSimplePosPropDlg> m_ui;
    QList<QPixmap> FigImageList;
    int DefaultWidth = 700;
    int DefaultHeight = 1400;
    bool m_linking = false; // a linked field is being written: its own change is not followed
};

} // namespace zxf
