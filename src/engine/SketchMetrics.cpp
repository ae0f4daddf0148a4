/*
 * Converts sketch sizes given in 96-dpi screen pixels to the painter's device, for pens and for
 * fonts sized in pixels alike.
 */
#include "SketchMetrics.h"

#include <QPaintDevice>
#include <QPainter>

#include <cmath>

namespace zxf {

namespace {

constexpr double ScreenDpi = 96.0;

} // namespace

double SketchPixel(const QPainter &painter)
{
    const QPaintDevice *device = painter.device();
    if (!device || device->logicalDpiY() <= 0)
        return 1.0;
    // For example, a 600-dpi printer gives 600 / 96 = 6.25, so a 1-pixel pen is drawn 6.25 device
    // pixels wide.
    return device->logicalDpiY() / ScreenDpi;
}

QFont SketchFont(const QPainter &painter)
{
    QFont font = painter.font();
    if (font.pixelSize() > 0)
        font.setPixelSize(std::max(1, int(std::lround(font.pixelSize() * SketchPixel(painter)))));
    return font;
}

} // namespace zxf
