#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QMarginsF>
#include <QPageLayout>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <vector>

namespace zxf {

// A report template as read from its XML file (docs/report-templates.md describes the format).
// Every length is in millimetres, font sizes and line widths in points. Each band and object
// remembers the line of the file it was written on, so that errors can point there.

enum class ReportBandType {
    ReportTitle,
    PageHeader,
    MasterHeader,
    MasterData,
    MasterFooter,
    DetailHeader,
    DetailData,
    DetailFooter,
    SubdetailHeader,
    SubdetailData,
    SubdetailFooter,
    ReportSummary,
    PageFooter,
};

// The nesting level of a data band and its header and footer: 0 master, 1 detail,
// 2 sub-detail; -1 for the other bands.
int ReportBandLevel(ReportBandType type);
bool IsReportDataBand(ReportBandType type);
bool IsReportHeaderBand(ReportBandType type);
bool IsReportFooterBand(ReportBandType type);
// The name written in templates ("MasterData"); empty for none.
QString ReportBandTypeName(ReportBandType type);

struct ReportFrame
{
    bool left = false;
    bool top = false;
    bool right = false;
    bool bottom = false;
    double width = 0.75; // pt
    QColor color = Qt::black;

    bool any() const { return left || top || right || bottom; }
};

struct ReportObject
{
    enum class Kind { Text, Line, Rectangle, Picture, Sketch };
    // How an object's height follows its content: Fixed keeps the written height, Text grows
    // with the wrapped text, Band takes the band's final height (table cells of one row).
    enum class Stretch { Fixed, Text, Band };

    Kind kind = Kind::Text;
    QString name;
    int line = 0;
    QRectF rect; // within the band, mm

    // text
    QString text;   // with [expression] fields
    QString format; // display format of the fields that name none of their own
    QFont font;     // point size
    QColor color = Qt::black;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
    bool wordWrap = true;
    double padding = 0.5; // mm
    Stretch stretch = Stretch::Fixed;

    // line, rectangle and frame of any object
    ReportFrame frame;
    QColor fill; // invalid: transparent
    double lineWidth = 0.75; // pt, line and rectangle
    QColor lineColor = Qt::black;

    // picture: a file (relative to the template's folder), or one set while the report runs
    QString pictureFile;
    QImage picture;
    bool keepAspect = true;
};

struct ReportBand
{
    ReportBandType type = ReportBandType::MasterData;
    QString name;
    int line = 0;
    QString dataset;     // data bands: the provider's dataset; empty prints the band once
    QString prepare;     // data bands: an expression evaluated before the dataset's first record
    double height = 10;  // mm
    bool stretch = false;
    bool keepTogether = false; // data bands: the record with its details and footers on one page
    bool repeatHeader = false; // headers: printed again at the top of each following page
    bool startNewPage = false; // every record (or the band) begins a page of its own
    bool onFirstPage = true;   // page header and footer
    std::vector<ReportObject> objects;
};

struct ReportPageSetup
{
    QSizeF size{210, 297}; // mm, portrait
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF margins{15, 10, 10, 10}; // mm: left, top, right, bottom

    // The sheet as it lies: width and height swapped for landscape.
    QSizeF sheetSize() const;
    QRectF bodyRect() const;
};

struct ReportTemplate
{
    QString fileName; // as given to the reader; errors name it
    QString folder;   // where picture files are looked up
    QString title;
    ReportPageSetup page;
    std::vector<ReportBand> bands;
    bool usesPageCount = false; // some field names TOTALPAGES: the run takes two passes

    const ReportObject *findObject(const QString &name) const;
};

} // namespace zxf
