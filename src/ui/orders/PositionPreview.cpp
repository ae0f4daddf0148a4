#include "ui/orders/PositionPreview.h"

#include "engine/Construction.h"
#include "ui/common/Guarded.h"

#include <QPainter>

namespace zxf {

TPositionPreview::TPositionPreview(QWidget *parent) : QWidget(parent)
{
    setAutoFillBackground(false);
    setMinimumSize(160, 160);
}

void TPositionPreview::setPosition(const TzxfConstruction *position)
{
    m_position = position;
    update();
}

void TPositionPreview::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!m_position)
        return;
    // A box opened from a paint event would be painted over and over: the failure is written
    // into the picture instead.
    try {
        m_position->Draw(painter, QRectF(rect()), 0, SizeGridOptions());
    } catch (const std::exception &error) {
        painter.setPen(Qt::darkRed);
        painter.drawText(rect().adjusted(4, 4, -4, -4), Qt::AlignCenter | Qt::TextWordWrap, ExceptionText(error));
    }
}

} // namespace zxf
