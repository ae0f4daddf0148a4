#pragma once

#include <QFont>

class QPainter;

namespace zxf {

// Pens, marks and margins of the position sketch are given in pixels of a 96-dpi screen; on
// other devices (a printer, a PDF page, an image of another resolution) they grow with the
// device's resolution, so a 600-dpi page gets no hairlines.
double SketchPixel(const QPainter &painter);

// The painter's font as the sketch writes with it: a size given in pixels is taken as pixels
// of a 96-dpi screen and scaled like the pens (a size in points scales by itself).
QFont SketchFont(const QPainter &painter);

} // namespace zxf
