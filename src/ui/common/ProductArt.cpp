/*
 * Paints the product picture with QPainter into a transparent square pixmap. Every coordinate, pen
 * width and radius is a fraction of the size, so one drawing serves any size. Also gives windows a
 * frameless white look, builds fonts with a serif or sans-serif fallback, and returns the fixed
 * texts of the deployment windows.
 */
#include "ui/common/ProductArt.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QWidget>

namespace zxf {

QPixmap ProductPicture(int size)
{
    QPixmap picture(size, size);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    // With size 100 the frame is the rectangle (10, 6, 80, 88).
    const QRectF frame(s * 0.1, s * 0.06, s * 0.8, s * 0.88);
    // Frame: white profile with a grey edge.
    p.setPen(QPen(QColor(90, 90, 90), s * 0.02));
    p.setBrush(QColor(245, 245, 245));
    p.drawRoundedRect(frame, s * 0.03, s * 0.03);
    // Sash and its glass.
    const QRectF sash = frame.adjusted(s * 0.07, s * 0.07, -s * 0.07, -s * 0.07);
    p.setBrush(QColor(230, 230, 230));
    p.drawRect(sash);
    const QRectF glass = sash.adjusted(s * 0.07, s * 0.07, -s * 0.07, -s * 0.07);
    QLinearGradient sky(glass.topLeft(), glass.bottomRight());
    sky.setColorAt(0, QColor(150, 200, 240));
    sky.setColorAt(1, QColor(70, 130, 200));
    p.setBrush(sky);
    p.setPen(QPen(QColor(60, 60, 60), s * 0.012));
    p.drawRect(glass);
    // Tilt-and-turn opening symbol: lines from the hinge side and from the bottom.
    p.setPen(QPen(QColor(255, 255, 255, 200), s * 0.012, Qt::DashLine));
    // Two lines run from the left corners to the middle of the right edge and two from the bottom
    // corners to the middle of the top edge, drawn in dashed, half-transparent white.
    p.drawLine(glass.topLeft(), QPointF(glass.right(), glass.center().y()));
    p.drawLine(glass.bottomLeft(), QPointF(glass.right(), glass.center().y()));
    p.drawLine(glass.bottomLeft(), QPointF(glass.center().x(), glass.top()));
    p.drawLine(glass.bottomRight(), QPointF(glass.center().x(), glass.top()));
    // Handle on the right side of the sash, in the fittings' red.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(180, 20, 20));
    // The rose is 4% wide and 9% high, centred on the sash's height near its right edge. The lever
    // drawn next hangs down 20% of the size from the rose's centre.
    const QRectF rose(sash.right() - s * 0.055, sash.center().y() - s * 0.045, s * 0.04, s * 0.09);
    p.drawRoundedRect(rose, s * 0.01, s * 0.01);
    p.drawRoundedRect(QRectF(rose.center().x() - s * 0.015, rose.center().y(), s * 0.03, s * 0.2), s * 0.012, s * 0.012);
    return picture;
}

void MakeWhiteAndBorderless(QWidget *window)
{
    // In Qt, changing window flags on a visible widget hides it, so this belongs before the window
    // is shown.
    window->setWindowFlags(window->windowFlags() | Qt::FramelessWindowHint);
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::Base, Qt::white);
    window->setPalette(palette);
    // Without auto-fill the white Window colour of the palette would not be painted behind the
    // children.
    window->setAutoFillBackground(true);
}

QFont ShowcaseFont(const QString &family, int pixelSize, bool bold)
{
    QFont font(family);
    // The style hint picks the fallback when the family is missing: serif for a name containing
    // "Times", otherwise sans serif.
    font.setStyleHint(family.contains(QLatin1String("Times")) ? QFont::Serif : QFont::SansSerif);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

// Each of these returns a fixed Russian text; lines inside the contact and service texts are
// separated by '\n'.
QString DeploymentTexts::makerName() { return QStringLiteral("ООО «Бренмар Софт»"); }

QString DeploymentTexts::makerAddress()
{
    return QStringLiteral("Россия, 190000, г. Санкт-Петербург, ул. Оконная, д. 7, офис 12");
}

QString DeploymentTexts::makerContacts()
{
    return QStringLiteral("Тел.: +7 (812) 000-00-00\nE-mail: support@brenmar.example\nwww.brenmar.example");
}

QString DeploymentTexts::makerServices()
{
    return QStringLiteral("Программы для оконных и дверных производств:\n"
                          "• расчет и подбор фурнитуры\n"
                          "• учет заказов и реестр\n"
                          "• печать документов и спецификаций\n"
                          "• выгрузка заказов поставщикам");
}

QString DeploymentTexts::vendorName() { return QStringLiteral("VELMORO — оконная и дверная фурнитура"); }

QString DeploymentTexts::vendorContacts()
{
    return QStringLiteral("Системы Axis (окна) и Porta (двери)\nТел.: +7 (495) 000-00-00\nwww.velmoro.example");
}

} // namespace zxf
