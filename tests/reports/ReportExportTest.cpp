/*
 * Tests how a finished report document is exported as plain text, CSV and HTML, and how an export
 * format is picked from a file name and written to disk. One small two-row document is built
 * afresh by smallDocument() and fed to each exporter. The expected strings take their thousands
 * separator from the program locale, so they hold wherever the tests run.
 */
#include "ReportTestSupport.h"

#include "core/DisplayFormat.h"
#include "core/Error.h"
#include "reports/ReportExport.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zxf;

namespace {

// Thousands separator of the program locale; the expected sums use it rather than a fixed
// character.
QString ProgramGroup() { return ProgramLocale().groupSeparator(); }

// A title, a page header and two rows of three cells; the second name holds the CSV separator
// and a quote.
ReportDocument smallDocument()
{
    FakeReportData data;
    FakeReportData::Table &rows = data.addTable(QStringLiteral("Rows"), 2);
    rows.rows[1].insert(QStringLiteral("NAME"), QStringLiteral("Петля; \"верхняя\""));
    return runReport(
        smallPageTemplate(QStringLiteral(
            "<band type=\"ReportTitle\" name=\"Title\" height=\"10\">"
            "<text name=\"T\" width=\"80\" height=\"10\" align=\"center\" bold=\"1\">Спецификация &lt;1&gt;</text></band>"
            "<band type=\"PageHeader\" name=\"Page\" height=\"5\"><text width=\"80\">Лист [PAGE#]</text></band>"
            "<band type=\"MasterData\" name=\"Rows\" dataset=\"Rows\" height=\"5\">"
            "<text name=\"No\" width=\"8\" height=\"5\">[LINE#]</text>"
            "<text name=\"Name\" left=\"10\" width=\"40\" height=\"5\">[NAME]</text>"
            "<text name=\"Sum\" left=\"50\" width=\"30\" height=\"5\" align=\"right\">[ROWS_NUM * 1000 | #,##0.00]</text>"
            "<line x1=\"0\" y1=\"5\" x2=\"80\" y2=\"5\"/></band>")),
        data);
}

// Returns an empty string when the file cannot be opened, so a missing file fails the comparison
// against the non-empty CSV.
QString readUtf8(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

TEST(ReportExports, PlainTextPlacesEachTextInItsColumn)
{
    const QString text = ReportToText(smallDocument());
    const QStringList lines = text.split(u'\n');
    ASSERT_GE(lines.size(), 4);
    // 80 mm at 2 mm a character: the title centred in 40 columns, the sums ending at column 40
    EXPECT_EQ(lines[0], QString(12, u' ') + QStringLiteral("Спецификация <1>"));
    EXPECT_EQ(lines[1], QStringLiteral("Лист 1"));
    // Columns are the millimetre positions halved: the name starts at 10 mm, column 5, after "1"
    // and four spaces. The 15-column sum field ends at column 40. "Rows 1" ends at column 11, and
    // 21 spaces plus the 8-character sum make 40.
    EXPECT_EQ(lines[2].toStdString(), (QStringLiteral("1    Rows 1") + QString(21, u' ') + QStringLiteral("1") + ProgramGroup()
                            + QStringLiteral("000,00")).toStdString());
    // The second row's sum is 2000, so only its ending is checked here.
    EXPECT_TRUE(lines[3].startsWith(QStringLiteral("2    Петля; \"верхняя\"")));
    EXPECT_TRUE(lines[3].endsWith(QStringLiteral("000,00")));
}

TEST(ReportExports, CsvHasOneLinePerBandAndQuotesWhatNeedsIt)
{
    const QString sep = ProgramGroup();
    // The expected string has one CRLF-ended line for the title and one per data row, with no line
    // for the page header. The second name holds ';' and '"', so it is wrapped in quotes with its
    // quotes doubled.
    EXPECT_EQ(ReportToCsv(smallDocument()),
              QStringLiteral("Спецификация <1>\r\n1;Rows 1;1") + sep + QStringLiteral("000,00\r\n2;\"Петля; \"\"верхняя\"\"\";2")
                  + sep + QStringLiteral("000,00\r\n"));
}

TEST(ReportExports, HtmlPlacesTheObjectsOnSheetsOfThePageSize)
{
    const QString html = ReportToHtml(smallDocument());
    EXPECT_TRUE(html.startsWith(QStringLiteral("<!DOCTYPE html>")));
    EXPECT_TRUE(html.contains(QStringLiteral("<title>Тест</title>")));
    // Exactly one sheet div of the page size means the whole document fits on one page.
    EXPECT_EQ(html.count(QStringLiteral("<div class=\"p\" style=\"width:100.00mm;height:100.00mm\">")), 1);
    EXPECT_TRUE(html.contains(QStringLiteral("font-weight:bold;text-align:center;\">Спецификация &lt;1&gt;</div>")));
    // The Name object sits 10 mm further in and down than its own 10 mm left and the 15 mm taken
    // by the title and page header.
    EXPECT_TRUE(html.contains(QStringLiteral("left:20.00mm;top:25.00mm;width:40.00mm;height:5.00mm;")));
    EXPECT_TRUE(html.contains(QStringLiteral("Петля; &quot;верхняя&quot;")));
    // Each data row carries one line object, so two rows give two.
    EXPECT_EQ(html.count(QStringLiteral("<line ")), 2);
}

TEST(ReportExports, FilesAreChosenByTheirExtensionAndWrittenWhole)
{
    struct Case
    {
        const char *name;
        bool known;
        ReportExportFormat format;
    };
    // Extensions match regardless of case, and both ".htm" and ".html" select HTML. For unknown or
    // missing extensions the call returns false and the format is expected to stay Text, as set
    // before each call.
    const Case cases[] = {{"a.txt", true, ReportExportFormat::Text},
                          {"a.CSV", true, ReportExportFormat::Csv},
                          {"a.htm", true, ReportExportFormat::Html},
                          {"a.html", true, ReportExportFormat::Html},
                          {"a.pdf", false, ReportExportFormat::Text},
                          {"a", false, ReportExportFormat::Text}};
    for (const Case &c : cases) {
        ReportExportFormat format = ReportExportFormat::Text;
        EXPECT_EQ(ReportExportFormatFor(QString::fromLatin1(c.name), format), c.known) << c.name;
        EXPECT_EQ(format, c.format) << c.name;
    }
    const ReportDocument document = smallDocument();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("list.csv"));
    // The written file must match the in-memory CSV exactly.
    SaveReportExport(document, path, ReportExportFormat::Csv);
    EXPECT_EQ(readUtf8(path), ReportToCsv(document));
    // Writing into a directory that does not exist must raise Error rather than fail silently.
    EXPECT_THROW(SaveReportExport(document, dir.filePath(QStringLiteral("none/list.csv")), ReportExportFormat::Csv), Error);
}
