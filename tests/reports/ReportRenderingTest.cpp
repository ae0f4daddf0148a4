/*
 * Renders report pages to images with ReportRenderer at a chosen resolution and checks the pixels.
 * The order form from page.xml is compared with reference PNGs, or rewrites them when
 * ZXF_UPDATE_REPORT_REFERENCES is set. Other tests check that a one-digit change is still caught,
 * that line widths and letter sizes follow millimetres across resolutions, and that sketches show
 * their placeholder when no routine exists. PDF saving must write every page, or nothing, on
 * failure.
 */
#include "ReportTestSupport.h"

#include "core/Error.h"
#include "reports/ReportRenderer.h"

#include "ImageDifference.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zxf;

// Pages compared with reference images in tests/fixtures/reports. After an intended change of
// the drawing, run the test once with ZXF_UPDATE_REPORT_REFERENCES=1: it rewrites the reference
// images instead of comparing; look at every one of them before committing it.

namespace {

// qEnvironmentVariableIntValue gives 0 when the variable is unset or not a number, so only a
// nonzero integer switches to update mode.
bool updatingReferences() { return qEnvironmentVariableIntValue("ZXF_UPDATE_REPORT_REFERENCES") != 0; }

// The pixel size is millimetres times dots per mm: at 96 dpi, 297 × 210 mm becomes 1123 × 794. The
// dots-per-metre values give the image the same logical resolution, so QPainter turns font point
// sizes into pixels at that dpi.
QImage renderPage(const ReportPage &page, double dpi)
{
    const double dotsPerMm = dpi / 25.4;
    QImage image(QSize(qRound(page.size.width() * dotsPerMm), qRound(page.size.height() * dotsPerMm)),
                 QImage::Format_ARGB32_Premultiplied);
    image.setDotsPerMeterX(qRound(dotsPerMm * 1000));
    image.setDotsPerMeterY(qRound(dotsPerMm * 1000));
    // The new image's pixels are not initialised, so the page starts white before painting.
    image.fill(Qt::white);
    QPainter painter(&image);
    ReportRenderer::paintPage(painter, page, dotsPerMm);
    painter.end();
    // Converting to RGB32 drops alpha, so saved references and comparisons see only colour.
    return image.convertToFormat(QImage::Format_RGB32);
}

// At most 0.2% of pixels may differ. On a 1123 × 794 page that is about 1783 pixels.
constexpr double AllowedShare = 0.002;

// The order form of page.xml on six positions, every third with a long note.
FakeReportData orderData()
{
    // COST is 12345.5 × (i + 1), which runs from 12345.5 to 74073. The third and sixth positions
    // (i % 3 == 2) get the long repeated note, which wraps over several lines.
    FakeReportData data;
    data.variables.insert(QStringLiteral("_ORDER_NO"), QStringLiteral("2026-017"));
    data.variables.insert(QStringLiteral("_ORDER_DATE"), QDate(2026, 3, 5));
    FakeReportData::Table &positions = data.addTable(QStringLiteral("Positions"), 6);
    for (std::size_t i = 0; i < positions.rows.size(); ++i) {
        positions.rows[i].insert(QStringLiteral("COST"), 12345.5 * double(i + 1));
        positions.rows[i].insert(QStringLiteral("NOTE"), i % 3 == 2 ? QStringLiteral("Поворотно-откидная створка, ").repeated(8)
                                                                    : QStringLiteral("Окно ПВХ"));
    }
    data.sketchTable = QStringLiteral("Positions");
    return data;
}

ReportDocument orderDocument(FakeReportData &data)
{
    const ReportTemplate t = ReportTemplateReader::readFile(QStringLiteral(ZXF_TEST_FIXTURES_DIR "/reports/page.xml"));
    return runReport(t, data);
}

QString referencePath(const QString &name)
{
    return QStringLiteral(ZXF_TEST_FIXTURES_DIR "/reports/") + name + QStringLiteral(".png");
}

// The length of the longest run of dark pixels down column x.
int darkRun(const QImage &image, int x)
{
    // A pixel is dark when its grey value is below 128. Any lighter pixel resets the current run.
    int longest = 0, run = 0;
    for (int y = 0; y < image.height(); ++y) {
        run = qGray(image.pixel(x, y)) < 128 ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return longest;
}

int countPixels(const QImage &image, const std::function<bool(QColor)> &test)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += test(image.pixelColor(x, y)) ? 1 : 0;
    return n;
}

} // namespace

TEST(ReportRendering, PagesMatchTheReferenceImages)
{
    FakeReportData data = orderData();
    const ReportDocument document = orderDocument(data);
    // The references exist for exactly two pages, so any other count fails before comparing.
    ASSERT_EQ(document.pages.size(), 2u);
    for (std::size_t i = 0; i < document.pages.size(); ++i) {
        const QString name = QStringLiteral("order-page%1").arg(i + 1);
        SCOPED_TRACE(name.toStdString());
        const QImage image = renderPage(document.pages[i], 96);
        // In update mode the page is saved as the new reference and not compared.
        if (updatingReferences()) {
            ASSERT_TRUE(image.save(referencePath(name)));
            continue;
        }
        const QImage reference(referencePath(name));
        ASSERT_FALSE(reference.isNull());
        EXPECT_LE(DifferingPixelShare(image, reference), AllowedShare);
    }
}

TEST(ReportRendering, AChangedValueDoesNotPassForTheReference)
{
    FakeReportData data = orderData();
    data.variables.insert(QStringLiteral("_ORDER_NO"), QStringLiteral("2026-018"));
    const QImage reference(referencePath(QStringLiteral("order-page1")));
    ASSERT_FALSE(reference.isNull());
    // The layout is recomputed from the changed data, not patched into the reference image.
    const double share = DifferingPixelShare(renderPage(orderDocument(data).pages[0], 96), reference);
    EXPECT_GT(share, 0.0);
    // one digit of the title is a few dozen pixels: the tolerance must not swallow it
    EXPECT_GT(share * reference.width() * reference.height(), 20);
}

TEST(ReportRendering, LinesAndLettersKeepTheirSizeInMillimetresOnAPrinter)
{
    FakeReportData data;
    const ReportDocument document = runReport(
        smallPageTemplate(QStringLiteral("<band type=\"ReportTitle\" height=\"40\">"
                                         "<line x1=\"0\" y1=\"10\" x2=\"80\" y2=\"10\" width=\"0.75\"/>"
                                         "<text name=\"T\" top=\"20\" width=\"80\" height=\"10\" size=\"20\">ЖЖЖЖ</text>"
                                         "</band>")),
        data);
    const ReportPage &page = document.pages[0];
    const QImage screen = renderPage(page, 96);
    const QImage printer = renderPage(page, 600);
    // 0.75 pt is 1 pixel at 96 dpi and 6.25 pixels at 600 dpi, not a 600-dpi hairline
    const int printerLine = darkRun(printer, printer.width() / 2);
    // The 5 to 8 pixel range around 6.25 leaves room for anti-aliasing at the line's edges.
    EXPECT_GE(printerLine, 5);
    EXPECT_LE(printerLine, 8);
    EXPECT_LE(darkRun(screen, screen.width() / 2), 2);
    // the letters cover the same share of the page at both resolutions
    const auto dark = [](QColor c) { return c.lightness() < 128; };
    const double screenShare = double(countPixels(screen, dark)) / (screen.width() * screen.height());
    const double printerShare = double(countPixels(printer, dark)) / (printer.width() * printer.height());
    // The dark share on the 600 dpi page may differ from the 96 dpi one by at most 20%.
    EXPECT_NEAR(printerShare / screenShare, 1.0, 0.2);
}

TEST(ReportRendering, ASketchWithoutARoutineShowsTheRedPlaceholder)
{
    FakeReportData data;
    data.addTable(QStringLiteral("Rows"), 1);
    const QString bands = QStringLiteral("<band type=\"MasterData\" name=\"Rows\" dataset=\"Rows\" height=\"40\">"
                                         "<sketch name=\"ZXFImage1\" width=\"60\" height=\"40\"/></band>");
    // An empty sketchTable leaves the record without a sketch routine. The same bands are laid out
    // and rendered for both settings.
    const auto colours = [&](bool routine) {
        data.sketchTable = routine ? QStringLiteral("Rows") : QString();
        const QImage image = renderPage(runReport(smallPageTemplate(bands), data).pages[0], 96);
        const int red = countPixels(image, [](QColor c) { return c.red() > 200 && c.green() < 80 && c.blue() < 80; });
        const int blue = countPixels(image, [](QColor c) { return c.blue() > 200 && c.red() < 80 && c.green() < 80; });
        return std::make_pair(red, blue);
    };
    const auto [placeholderRed, placeholderBlue] = colours(false);
    // Without a routine, the placeholder must put over 100 strongly red pixels and no blue ones on
    // the page. The supplied sketch must instead give over 1000 blue pixels and no red.
    EXPECT_GT(placeholderRed, 100);
    EXPECT_EQ(placeholderBlue, 0);
    const auto [sketchRed, sketchBlue] = colours(true);
    EXPECT_EQ(sketchRed, 0);
    EXPECT_GT(sketchBlue, 1000);
}

TEST(ReportRendering, PdfFilesHoldEveryPageAndAreWrittenWholeOrNotAtAll)
{
    FakeReportData data = orderData();
    const ReportDocument document = orderDocument(data);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("order.pdf"));
    SaveReportPdf(document, path);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray pdf = file.readAll();
    EXPECT_TRUE(pdf.startsWith("%PDF-"));
    // The \b keeps /Pages, the page tree entry, from matching, so only the two page objects count.
    EXPECT_EQ(QString::fromLatin1(pdf).count(QRegularExpression(QStringLiteral("/Type\\s*/Page\\b"))), 2);

    const QString unwritable = dir.filePath(QStringLiteral("no-such-folder/order.pdf"));
    // A path inside a missing folder must throw Error and leave no file behind.
    EXPECT_THROW(SaveReportPdf(document, unwritable), Error);
    EXPECT_FALSE(QFile::exists(unwritable));
    // Saving an empty document throws. The earlier PDF at the same path must keep its size.
    EXPECT_THROW(SaveReportPdf(ReportDocument(), path), Error);
    EXPECT_EQ(QFileInfo(path).size(), pdf.size()); // the earlier file stays as it was
}
