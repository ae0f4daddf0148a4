#pragma once

#include "reports/ReportDocument.h"

class QPainter;
class QPagedPaintDevice;

namespace zxf {

// Paints laid-out pages on any painter: the preview's widget, a printer, a PDF file, an image.
// Everything is drawn in hundredths of a millimetre scaled to the device, so lines and letters
// have the same size in millimetres at 96 and at 600 dots per inch (no hairlines on a printer),
// and texts wrap alike on every device: fonts are set in those units, unhinted.
class ReportRenderer
{
public:
    static constexpr double UnitsPerMm = 100;

    // Paints the page with its top-left corner at the painter's current origin, at dotsPerMm
    // device pixels to the millimetre.
    static void paintPage(QPainter &painter, const ReportPage &page, double dotsPerMm);

    // Every page on a printer or PDF writer, each on a sheet of its own size; the device's page
    // margins are set to zero so that the page's origin is the sheet's corner. False when the
    // device refuses to start or to take a new page.
    static bool render(QPagedPaintDevice &device, const ReportDocument &document, int firstPage = 0,
                       int lastPage = -1);

    // The height in mm a text object needs for its text at the given width (mm).
    static double textHeight(const QFont &font, bool wordWrap, double padding, double width, const QString &text);

    // The font as drawn: its point size turned into a pixel size in the painting units.
    static QFont layoutFont(const QFont &pointFont);
};

// Writes the document as a PDF file; the file is replaced only when it was written whole.
// Raises zxf::Error when it cannot be written.
void SaveReportPdf(const ReportDocument &document, const QString &path);

} // namespace zxf
