// zorvex-cli sketch: one position of an order file drawn as the order window shows it, into a
// PNG, SVG or PDF file.
#include "CliCommand.h"
#include "DocumentCommandHelpers.h"

#include "core/Error.h"
#include "engine/Construction.h"
#include "orders/Order.h"

#include <QFileInfo>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include "core/RegularSaveFile.h"
#include <QSvgGenerator>

namespace zxf::cli {

namespace {

const QString Usage =
    QStringLiteral("Usage: zorvex-cli sketch ORDER.zfo370 POSITION -o FILE.png|FILE.svg|FILE.pdf [--size WxH]\n\n"
                   "Draws one position of an order file as the order window shows it: the sashes with their\n"
                   "opening symbols, movement arrows and handles, and the dimension rows.\n\n"
                   "POSITION  the position's number as \"zorvex-cli order show\" lists it (e.g. 001), or #N for\n"
                   "          the N-th position of the order\n"
                   "-o        the file to write; its extension chooses PNG, SVG or PDF\n"
                   "--size    the picture's size in pixels of a 96-dpi screen, 16 to 8000 each way (default\n"
                   "          800x600); a PDF page gets that size at 96 pixels to the inch\n\n"
                   "Exit codes: 0 written, 1 the order, the position or the output failed, 2 bad arguments.");

// Sets the PNG's stored resolution, the SVG resolution and the PDF's points per pixel. At 96 dpi
// one pixel is 0.75 points, so the default 800x600 becomes a 600x450-point page.
constexpr double ScreenDpi = 96.0;
constexpr int MinSide = 16;
constexpr int MaxSide = 8000;

enum class Format { Png, Svg, Pdf };

// Filled by parseArguments. The format follows from the output's extension, and the size keeps its
// default unless --size is given.
struct SketchRequest
{
    QString orderFile;
    QString position;
    QString output;
    Format format = Format::Png;
    QSize size{800, 600};
};

// Arguments that do not make a request; the command exits with 2.
struct UsageError
{
    QString message;
};

// The pattern takes only a lowercase "x" between runs of one to five digits, so "800X600", "800 x
// 600" and "-5x10" do not match. A failed match gives the invalid QSize(-1, -1), which then fails
// the range check, just as the matching "99999x10" does by exceeding 8000.
QSize parseSize(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("^(\\d{1,5})x(\\d{1,5})$"));
    const QRegularExpressionMatch match = pattern.match(text);
    const QSize size = match.hasMatch() ? QSize(match.captured(1).toInt(), match.captured(2).toInt()) : QSize();
    if (size.width() < MinSide || size.height() < MinSide || size.width() > MaxSide || size.height() > MaxSide)
        throw UsageError{QStringLiteral("--size takes WIDTHxHEIGHT in pixels, %1 to %2 each (not \"%3\")")
                             .arg(MinSide)
                             .arg(MaxSide)
                             .arg(text)};
    return size;
}

// The suffix is lowercased first, so "OUT.PNG" gives PNG. A name without an extension, or with any
// other one, is a usage error (exit 2).
Format formatOf(const QString &fileName)
{
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix == QLatin1String("png"))
        return Format::Png;
    if (suffix == QLatin1String("svg"))
        return Format::Svg;
    if (suffix == QLatin1String("pdf"))
        return Format::Pdf;
    throw UsageError{QStringLiteral("-o names a .png, .svg or .pdf file (not \"%1\")").arg(fileName)};
}

// Options are taken out before the positional arguments are counted, so -o and --size may stand
// anywhere, and exactly two other arguments must remain. A bad extension is reported before a bad
// size. Errors raised by CliArgs become UsageError, so they exit with 2 and not 1.
SketchRequest parseArguments(const QStringList &arguments)
{
    try {
        CliArgs args(arguments);
        SketchRequest request;
        request.output = args.takeOption(QStringLiteral("-o"));
        const QString size = args.takeOption(QStringLiteral("--size"));
        args.rejectUnknownOptions();
        if (args.rest().size() != 2 || request.output.isEmpty())
            throw UsageError{Usage};
        request.orderFile = args.rest().at(0);
        request.position = args.rest().at(1);
        request.format = formatOf(request.output);
        if (!size.isEmpty())
            request.size = parseSize(size);
        return request;
    } catch (const Error &e) { // an option without its value, an unknown option
        throw UsageError{e.message() + QStringLiteral("\n\n") + Usage};
    }
}

// The position by its number, or by its place in the order for "#N".
const TzxfConstruction &findPosition(const TzxfOrder &order, const QString &wanted, const QString &orderFile)
{
    // An exact number match is tried first, so a position whose number is literally "#2" is found
    // by that number and not as the second position.
    for (int i = 0; i < order.Count(); ++i)
        if (order.Positions(i)->PosNo == wanted)
            return *order.Positions(i);
    // "#N" counts from 1: "#1" is index 0. "#0", a value beyond Count or a non-number falls
    // through to the error.
    if (wanted.startsWith(QLatin1Char('#'))) {
        bool ok = false;
        const int index = wanted.mid(1).toInt(&ok);
        if (ok && index >= 1 && index <= order.Count())
            return *order.Positions(index - 1);
    }
    // The error lists every position number of the order, or "none" for an empty order, so the
    // user can pick a valid one.
    QStringList numbers;
    for (int i = 0; i < order.Count(); ++i)
        numbers << order.Positions(i)->PosNo;
    throw Error(
        QStringLiteral("%1 has no position \"%2\" (its positions: %3)")
            .arg(orderFile, wanted, numbers.isEmpty() ? QStringLiteral("none") : numbers.join(QStringLiteral(", "))));
}

// The white fill comes first because the QImage's pixels are not initialised. A painter that
// cannot begin raises Error, which gives exit 1.
void paint(QPaintDevice &device, const TzxfConstruction &position, const QRectF &rect)
{
    QPainter painter;
    if (!painter.begin(&device))
        throw Error(QStringLiteral("cannot paint the sketch"));
    painter.fillRect(rect, Qt::white);
    position.Draw(painter, rect, 0, AllSizeGridOptions);
    painter.end();
}

void writePng(QSaveFile &file, const TzxfConstruction &position, QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // 96 / 0.0254 is about 3779.5, rounded to 3780 dots per metre, so viewers show the PNG at 96
    // dpi.
    const int dotsPerMeter = qRound(ScreenDpi / 0.0254);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    paint(image, position, QRectF(QPointF(0, 0), QSizeF(size)));
    // The image is saved into the already open save file, not to the output name directly;
    // writeSketch commits it afterwards.
    if (!image.save(&file, "PNG"))
        throw Error(QStringLiteral("%1: %2").arg(file.fileName(), file.errorString()));
}

void writeSvg(QSaveFile &file, const TzxfConstruction &position, QSize size)
{
    QSvgGenerator svg;
    svg.setOutputDevice(&file);
    svg.setResolution(int(ScreenDpi));
    svg.setSize(size);
    // A view box equal to the size makes one SVG user unit equal one pixel.
    svg.setViewBox(QRect(QPoint(0, 0), size));
    svg.setTitle(position.Name);
    paint(svg, position, QRectF(QPointF(0, 0), QSizeF(size)));
}

void writePdf(QSaveFile &file, const TzxfConstruction &position, QSize size)
{
    QPdfWriter pdf(&file);
    pdf.setCreator(QStringLiteral("zorvex-cli"));
    pdf.setTitle(position.Name);
    const double pointsPerPixel = 72.0 / ScreenDpi;
    // ExactMatch keeps the computed point size instead of snapping to a nearby standard paper
    // size.
    pdf.setPageSize(QPageSize(QSizeF(size) * pointsPerPixel, QPageSize::Point, QString(), QPageSize::ExactMatch));
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    // pdf.width() and pdf.height() are in the writer's own device pixels, not 96-dpi pixels, so
    // the drawing rectangle is read from the writer after its page size and zero margins are set.
    paint(pdf, position, QRectF(0, 0, pdf.width(), pdf.height()));
}

// Written whole or not at all: an existing file is replaced only once the new one is complete.
void writeSketch(const SketchRequest &request, const TzxfConstruction &position)
{
    RegularSaveFile file(request.output);
    if (!file.open(QIODevice::WriteOnly))
        throw Error(QStringLiteral("%1: %2").arg(request.output, file.errorString()));
    switch (request.format) {
    case Format::Png:
        writePng(file, position, request.size);
        break;
    case Format::Svg:
        writeSvg(file, position, request.size);
        break;
    case Format::Pdf:
        writePdf(file, position, request.size);
        break;
    }
    // Any error in the writers above leaves this point unreached, so the commit happens only after
    // a complete picture was written.
    if (!file.commit())
        throw Error(QStringLiteral("%1: %2").arg(request.output, file.errorString()));
}

// Only argument errors are caught here, and they return 2. A failure to read the order, a missing
// position or a write failure raises Error, which main turns into exit 1.
int runSketch(const QStringList &arguments, CliIo &io)
{
    SketchRequest request;
    try {
        request = parseArguments(arguments);
    } catch (const UsageError &e) {
        io.err << e.message << '\n';
        return 2;
    }
    TzxfOrder order;
    ReadDocument(request.orderFile, true, order);
    writeSketch(request, findPosition(order, request.position, request.orderFile));
    return 0;
}

// The trailing true marks the command as one that paints, so main creates a QGuiApplication for
// it.
const bool registered =
    RegisterCliCommand({QStringLiteral("sketch"), QStringLiteral("draw one position of an order as PNG, SVG or PDF"),
                        Usage, runSketch, true});

} // namespace

} // namespace zxf::cli
