/*
 * Checks how the report engine lays bands onto pages. Each test wraps band XML in the 100 × 100 mm
 * page from smallPageTemplate, fills a FakeReportData with tables, and runs the engine. It then
 * checks the result as band names per page (bandsPerPage), object texts (textsOf), or the
 * rectangles, pictures and sketches in the ReportDocument. The cases cover page breaks, clipping,
 * keep-together, repeated headers, the cursor walk over nested datasets, totals, page numbers,
 * stretching text and cancelling through the progress callback.
 */
#include "ReportTestSupport.h"

#include <gtest/gtest.h>

using namespace zxf;

namespace {

// Builds the MasterData band named Rows over the Rows dataset. The attributes go into its opening
// tag and the objects become its children, so a call with no arguments gives an empty band that
// takes its height from the template reader.
QString rowsBand(const QString &attributes = {}, const QString &objects = {})
{
    return QStringLiteral("<band type=\"MasterData\" name=\"Rows\" dataset=\"Rows\" %1>%2</band>").arg(attributes, objects);
}

} // namespace

TEST(ReportLayout, BandsThatDoNotFitTheRestOfThePageMoveToTheNext)
{
    struct Case
    {
        const char *name;
        const char *bands;
        int rows;
        const char *expected;
    };
    // Worked numbers on the 80 mm body. Page footer: 10 mm is reserved, leaving 70, so two 25 mm
    // rows fit (50) and a third would reach 75. Exact fit: two 40 mm rows end exactly at 80, so
    // the third starts page 2. Start new page: each Rows band opens its own page, so the 10 mm
    // title is alone on page 1.
    const Case cases[] = {
        // 80 mm body less a 10 mm header: three 20 mm rows, the fourth would need 20 of the 10 left
        {"page header", "<band type=\"PageHeader\" name=\"Head\" height=\"10\"/>"
                        "<band type=\"MasterData\" name=\"Rows\" dataset=\"Rows\" height=\"20\"/>",
         5, "Head Rows Rows Rows | Head Rows Rows"},
        // the page footer's room is kept free on every page, the last one too
        {"page footer", "<band type=\"MasterData\" name=\"Rows\" dataset=\"Rows\" height=\"25\"/>"
                        "<band type=\"PageFooter\" name=\"Foot\" height=\"10\"/>",
         3, "Rows Rows Foot | Rows Foot"},
        // a band exactly as tall as the rest of the page still fits
        {"exact fit", "<band type=\"MasterData\" name=\"Rows\" dataset=\"Rows\" height=\"40\"/>", 3,
         "Rows Rows | Rows"},
        {"start new page", "<band type=\"ReportTitle\" name=\"Title\" height=\"10\"/>"
                           "<band type=\"MasterData\" name=\"Rows\" dataset=\"Rows\" height=\"10\" startNewPage=\"1\"/>",
         2, "Title | Rows | Rows"},
    };
    // Each case gets fresh data so that cursor state from one case cannot leak into the next.
    // SCOPED_TRACE puts the case name into any failure message.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FakeReportData data;
        data.addTable(QStringLiteral("Rows"), c.rows);
        EXPECT_EQ(bandsPerPage(runReport(smallPageTemplate(QString::fromUtf8(c.bands)), data)), QString::fromUtf8(c.expected));
    }
}

// The 10 mm title leaves 70 mm, too little for the 120 mm row, so the row starts page 2. It is
// still taller than the 80 mm body, so it is cut there, and the summary has to go to page 3.
TEST(ReportLayout, ABandTallerThanAPageStartsAPageAndIsCutAtItsBottom)
{
    FakeReportData data;
    data.addTable(QStringLiteral("Rows"), 1);
    const ReportDocument document = runReport(
        smallPageTemplate(QStringLiteral("<band type=\"ReportTitle\" name=\"Title\" height=\"10\"/>"
                                         "<band type=\"MasterData\" name=\"Rows\" dataset=\"Rows\" height=\"120\"/>"
                                         "<band type=\"ReportSummary\" name=\"Sum\" height=\"10\"/>")),
        data);
    ASSERT_EQ(bandsPerPage(document), QStringLiteral("Title | Rows | Sum"));
    const ReportBandRow &tall = document.pages[1].bands[0];
    EXPECT_TRUE(tall.clipped);
    // The top is 10 and not 0, so band rectangles are in page coordinates that include the 10 mm
    // top margin. The height is the full 80 mm body.
    EXPECT_DOUBLE_EQ(tall.rect.top(), 10);
    EXPECT_DOUBLE_EQ(tall.rect.height(), 80);
    EXPECT_FALSE(document.pages[0].bands[0].clipped);
}

// The 20 mm bottom margin leaves a 70 mm body. Free flow: record 1 fills 40, record 2 and two
// items reach 70, and the third item would need 80. Kept together: record 2's whole 40 mm group
// would end at 80, so all of it moves to page 2.
TEST(ReportLayout, KeepTogetherMovesARecordWithItsDetailsToTheNextPage)
{
    // Each master record is 10 mm with three 10 mm details: 40 mm, and the body holds 70.
    const QString details = QStringLiteral("<band type=\"DetailData\" name=\"Items\" dataset=\"Items\" height=\"10\"/>");
    for (const bool keep : {false, true}) {
        SCOPED_TRACE(keep ? "kept together" : "free");
        FakeReportData data;
        data.addTable(QStringLiteral("Rows"), 2);
        data.addTable(QStringLiteral("Items"), 6, QStringLiteral("ITEM"), QStringLiteral("Rows"), 3);
        const ReportDocument document = runReport(
            smallPageTemplate(rowsBand(QStringLiteral("height=\"10\" keepTogether=\"%1\"").arg(int(keep))) + details,
                              QStringLiteral("left=\"10\" top=\"10\" right=\"10\" bottom=\"20\"")),
            data);
        EXPECT_EQ(bandsPerPage(document), keep ? QStringLiteral("Rows Items Items Items | Rows Items Items Items")
                                               : QStringLiteral("Rows Items Items Items Rows Items Items | Items"));
    }
}

// The group is 10 + 10 × 10 = 110 mm, more than any 80 mm body. Page 1 therefore holds Title, Rows
// and six Items (80 mm), and the last four Items go to page 2.
TEST(ReportLayout, AKeptGroupTallerThanAPageIsNotPushedAhead)
{
    // Ten details do not fit any page: the record stays where it starts and flows on.
    FakeReportData data;
    data.addTable(QStringLiteral("Rows"), 1);
    data.addTable(QStringLiteral("Items"), 10, QStringLiteral("ITEM"), QStringLiteral("Rows"), 10);
    const ReportDocument document = runReport(
        smallPageTemplate(QStringLiteral("<band type=\"ReportTitle\" name=\"Title\" height=\"10\"/>")
                          + rowsBand(QStringLiteral("height=\"10\" keepTogether=\"1\""))
                          + QStringLiteral("<band type=\"DetailData\" name=\"Items\" dataset=\"Items\" height=\"10\"/>")),
        data);
    // Rows still sits at index 1 on the first page, right after Title, which shows the group was
    // not moved to a fresh page.
    EXPECT_EQ(document.pages.size(), 2u);
    EXPECT_EQ(document.pages[0].bands[1].bandName, QStringLiteral("Rows"));
}

// Page 1 takes Page, Head and six 10 mm Rows (80 mm). The other four rows go to page 2.
// MasterHeader reappears there only with repeatHeader=1, and MasterFooter comes after the last
// row.
TEST(ReportLayout, HeadersRepeatOnEveryPageWhenAskedTo)
{
    for (const bool repeat : {false, true}) {
        SCOPED_TRACE(repeat ? "repeated" : "once");
        FakeReportData data;
        data.addTable(QStringLiteral("Rows"), 10);
        const ReportDocument document =
            runReport(smallPageTemplate(QStringLiteral("<band type=\"PageHeader\" name=\"Page\" height=\"10\"/>"
                                                       "<band type=\"MasterHeader\" name=\"Head\" height=\"10\" "
                                                       "repeatHeader=\"%1\"/>")
                                            .arg(int(repeat))
                                        + rowsBand(QStringLiteral("height=\"10\""))
                                        + QStringLiteral("<band type=\"MasterFooter\" name=\"Foot\" height=\"10\"/>")),
                      data);
        const QString first = QStringLiteral("Page Head Rows Rows Rows Rows Rows Rows");
        EXPECT_EQ(bandsPerPage(document), repeat ? first + QStringLiteral(" | Page Head Rows Rows Rows Rows Foot")
                                                 : first + QStringLiteral(" | Page Rows Rows Rows Rows Foot"));
    }
}

// Only the first Rows record has an Items row. The second record's empty group prints neither its
// header nor its footer.
TEST(ReportLayout, GroupsOfAnEmptyDatasetPrintNothingAndTheWalkFollowsTheBands)
{
    FakeReportData data;
    data.addTable(QStringLiteral("Rows"), 2);
    data.addTable(QStringLiteral("Items"), 1, QStringLiteral("ITEM"), QStringLiteral("Rows"), 1);
    const ReportDocument document = runReport(
        smallPageTemplate(rowsBand(QStringLiteral("height=\"10\""))
                          + QStringLiteral("<band type=\"DetailHeader\" name=\"ItemsHead\" height=\"5\"/>"
                                           "<band type=\"DetailData\" name=\"Items\" dataset=\"Items\" height=\"5\"/>"
                                           "<band type=\"DetailFooter\" name=\"ItemsFoot\" height=\"5\"/>")),
        data);
    EXPECT_EQ(bandsPerPage(document), QStringLiteral("Rows ItemsHead Items ItemsFoot Rows"));
    // data.walk logs the cursor calls. Each master record opens the detail dataset with First, and
    // each dataset is advanced with Next until it ends, even when it is empty.
    EXPECT_EQ(data.walk.join(u','), QStringLiteral("First Rows,First Items,Next Items,Next Rows,First Items,Next Rows"));
}

// Nine 25 mm records (10 + 2 × 5 + 5) make 225 mm, against 75 mm left after the page footer, so
// the report spans several pages.
TEST(ReportLayout, TotalsAndCountsOfBandsPrintInFootersAndOnTheLastPage)
{
    FakeReportData data;
    data.addTable(QStringLiteral("Rows"), 9);
    data.addTable(QStringLiteral("Items"), 18, QStringLiteral("ITEM"), QStringLiteral("Rows"), 2);
    const ReportDocument document = runReport(
        smallPageTemplate(rowsBand(QStringLiteral("height=\"10\""))
                          + QStringLiteral(
                              "<band type=\"DetailData\" name=\"Items\" dataset=\"Items\" height=\"5\"/>"
                              "<band type=\"DetailFooter\" name=\"ItemsFoot\" height=\"5\">"
                              "<text name=\"ItemSum\">[SUM([ITEMS_NUM])]/[COUNT()]</text></band>"
                              "<band type=\"ReportSummary\" name=\"Total\" height=\"10\">"
                              "<text name=\"Total\">[SUM([ROWS_NUM], Rows)] [COUNT(Items)] [MAX([ITEMS_NUM], Items)] "
                              "[AVG([ROWS_NUM])] [LINE#]</text></band>"
                              "<band type=\"PageFooter\" name=\"PageFoot\" height=\"5\"/>")),
        data);
    // the details of each record are summed apart: 1+2, 3+4, ...
    EXPECT_EQ(textsOf(document, QStringLiteral("ItemSum")).join(u' '),
              QStringLiteral("3/2 7/2 11/2 15/2 19/2 23/2 27/2 31/2 35/2"));
    // SUM of ROWS_NUM over Rows is 45 and AVG is 45 / 9 = 5. COUNT(Items) and MAX of ITEMS_NUM are
    // both 18. LINE# evaluates to 0 in the summary band.
    EXPECT_EQ(textsOf(document, QStringLiteral("Total")), QStringList{QStringLiteral("45 18 18 5 0")});
    const ReportPage &last = document.pages.back();
    ASSERT_GE(last.bands.size(), 2u);
    // The page footer is last on the last page, so the summary must be the band just before it.
    EXPECT_EQ(last.bands[last.bands.size() - 2].bandName, QStringLiteral("Total"));
    EXPECT_GT(document.pages.size(), 1u);
}

// The 10 mm footer leaves 70 mm, so seven 10 mm rows fit on each page. The 15 rows split 7, 7 and
// 1 over three pages, and every footer must already know the total of 3.
TEST(ReportLayout, PageNumbersAndThePageCountAreRightOnEveryPage)
{
    FakeReportData data;
    data.addTable(QStringLiteral("Rows"), 15);
    const ReportDocument document =
        runReport(smallPageTemplate(rowsBand(QStringLiteral("height=\"10\""),
                                             QStringLiteral("<text name=\"Line\">[LINE#]</text>"))
                                    + QStringLiteral("<band type=\"PageFooter\" name=\"Foot\" height=\"10\">"
                                                     "<text name=\"Pages\">Страница [PAGE#] из [TOTALPAGES]</text>"
                                                     "</band>")),
                  data);
    EXPECT_EQ(textsOf(document, QStringLiteral("Pages")),
              (QStringList{QStringLiteral("Страница 1 из 3"), QStringLiteral("Страница 2 из 3"),
                           QStringLiteral("Страница 3 из 3")}));
    // LINE# counts records over the whole run, not per page, so the 15th row prints 15.
    EXPECT_EQ(textsOf(document, QStringLiteral("Line")).last(), QStringLiteral("15"));
}

// Twenty words in a 40 mm wide box wrap to more than the 6 mm set. With stretch, the band grows
// past 20 mm. The Cell, stretched to the band, must end up exactly as tall as the band, and so
// must the note.
TEST(ReportLayout, StretchingTextGrowsItsBandAndTheCellsOfItsRow)
{
    FakeReportData data;
    data.addTable(QStringLiteral("Rows"), 2);
    data.variables.insert(QStringLiteral("NOTE"), QStringLiteral("слово ").repeated(20).trimmed());
    const ReportDocument document = runReport(
        smallPageTemplate(rowsBand(QStringLiteral("height=\"6\" stretch=\"1\""),
                                   QStringLiteral("<text name=\"Note\" width=\"40\" height=\"6\" stretch=\"1\">[NOTE]</text>"
                                                  "<text name=\"Cell\" left=\"40\" width=\"40\" height=\"6\" "
                                                  "stretch=\"band\" frame=\"all\">[NAME]</text>"))),
        data);
    const ReportBandRow &first = document.pages[0].bands[0];
    EXPECT_GT(first.rect.height(), 20);
    EXPECT_DOUBLE_EQ(first.items[1].rect.height(), first.rect.height());
    EXPECT_DOUBLE_EQ(first.items[0].rect.height(), first.rect.height());
    // The taller first row may push the second one onto page 2. Either way, the second row must
    // not start above the first row's bottom; 1e-9 absorbs floating-point error.
    const ReportBandRow &second = document.pages.size() > 1 ? document.pages[1].bands[0] : document.pages[0].bands[1];
    EXPECT_GE(second.rect.top(), first.rect.bottom() - 1e-9);
}

// sketchTable makes the fake data source return sketches for Rows records. The title band belongs
// to no record, so its sketch object stays empty, while each Rows band gets one.
TEST(ReportLayout, SketchesAndPicturesGetWhatTheDataSourceGivesForTheirRecord)
{
    FakeReportData data;
    data.addTable(QStringLiteral("Rows"), 2);
    data.sketchTable = QStringLiteral("Rows");
    const ReportDocument document = runReport(
        smallPageTemplate(QStringLiteral("<band type=\"ReportTitle\" name=\"Title\" height=\"20\">"
                                         "<text name=\"Load\">[_LOADLOGO]</text>"
                                         "<picture name=\"LogoPicture\" top=\"5\" width=\"20\" height=\"10\"/>"
                                         "<sketch name=\"Placeholder\" left=\"30\" width=\"20\" height=\"10\"/></band>")
                          + rowsBand(QStringLiteral("height=\"20\""),
                                     QStringLiteral("<TzxfFRDrawView name=\"ZXFImage1\" width=\"20\" height=\"20\"/>"))),
        data);
    const ReportBandRow &title = document.pages[0].bands[0];
    EXPECT_EQ(data.loadLogoCalls, 1);
    // [_LOADLOGO] is evaluated once, and the picture then shows what the data source supplied,
    // whose first pixel is red.
    EXPECT_EQ(title.items[1].picture.pixelColor(0, 0), QColor(Qt::red));
    EXPECT_FALSE(title.items[2].sketch); // no record: the placeholder
    EXPECT_TRUE(document.pages[0].bands[1].items[0].sketch);
    EXPECT_TRUE(document.pages[0].bands[2].items[0].sketch);
}

// The callback's second argument is the page count so far. Returning false once it reaches 2
// cancels the run, which then yields an empty optional instead of a document.
TEST(ReportLayout, TheProgressCallbackCanCancelARun)
{
    FakeReportData data;
    data.addTable(QStringLiteral("Rows"), 30);
    const ReportTemplate reportTemplate = smallPageTemplate(rowsBand(QStringLiteral("height=\"10\"")));
    ReportEngine engine(reportTemplate, &data);
    int calls = 0;
    engine.setProgress([&](int, int pages) {
        ++calls;
        return pages < 2;
    });
    EXPECT_FALSE(engine.run().has_value());
    // Thirty rows would take four pages, so fewer than 30 calls shows the run stopped early.
    EXPECT_LT(calls, 30);
}
