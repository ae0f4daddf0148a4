#pragma once

#include "reports/ReportDataProvider.h"
#include "reports/ReportTemplate.h"

#include <QLineF>

#include <vector>

namespace zxf {

// A laid-out report: pages of printed bands holding objects with their final texts and places
// (millimetres from the sheet's top-left corner). Preview, printer, PDF and the text exports
// all read this one form.
struct ReportItem
{
    using Kind = ReportObject::Kind;

    Kind kind = Kind::Text;
    QString objectName;
    QRectF rect;
    QLineF line; // Line items

    QString text;
    QFont font; // point size
    QColor color = Qt::black;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
    bool wordWrap = true;
    double padding = 0.5;

    ReportFrame frame;
    QColor fill;
    double lineWidth = 0.75; // pt
    QColor lineColor = Qt::black;

    QImage picture;
    bool keepAspect = true;
    // Sketch items: the data source's routine for the record the band was printed on, called
    // when the page is painted, so the source's data must outlive the document; none draws
    // the placeholder.
    SketchRoutine sketch;
};

struct ReportBandRow
{
    QString bandName;
    ReportBandType type = ReportBandType::MasterData;
    QRectF rect;
    bool clipped = false; // a band taller than the page, cut at the bottom of its rect
    std::vector<ReportItem> items;
};

struct ReportPage
{
    QSizeF size; // mm, as the sheet lies
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    std::vector<ReportBandRow> bands;
};

struct ReportDocument
{
    QString title;
    std::vector<ReportPage> pages;
};

} // namespace zxf
