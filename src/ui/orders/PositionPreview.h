#pragma once

#include <QWidget>

namespace zxf {

class TzxfConstruction;

// A drawing of a position without dimension rows, fitted into the widget (the fitting dialog's
// preview). The position is not owned and must outlive the widget or be unset first.
class TPositionPreview : public QWidget
{
    Q_OBJECT
public:
    explicit TPositionPreview(QWidget *parent = nullptr);

    void setPosition(const TzxfConstruction *position);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const TzxfConstruction *m_position = nullptr;
};

} // namespace zxf
