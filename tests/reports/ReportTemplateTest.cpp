#include "ReportTestSupport.h"

#include "reports/ReportTemplateError.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zxf;

namespace {

struct Located
{
    int line = 0;
    QString object;
    QString detail;
};

// Runs work and catches only ReportTemplateError; any other exception leaves the test. If nothing
// is thrown, the test is marked failed and an empty Located is returned.
template<typename F>
Located errorOf(F &&work)
{
    try {
        work();
    } catch (const ReportTemplateError &error) {
        EXPECT_TRUE(error.message().startsWith(QStringLiteral("Ошибка в шаблоне отчета [")))
            << error.message().toStdString();
        return {error.line(), error.objectName(), error.detail()};
    }
    ADD_FAILURE() << "no template error";
    return {};
}

} // namespace

TEST(ReportTemplates, MistakesInATemplateNameTheLineAndTheObject)
{
    struct Case
    {
        const char *name;
        const char *bands;
        int line; // of the bands, counted from the report's first line
        const char *object;
        const char *detail;
    };
    const Case cases[] = {
        {"unknown attribute", "<band type=\"MasterData\">\n<text name=\"Price\" colour=\"red\"/></band>", 4, "Price",
         "Неизвестный атрибут [colour] элемента <text>"},
        {"unknown object", "<band type=\"MasterData\">\n\n<memo/></band>", 5, "", "Неизвестный объект <memo>"},
        {"bad size", "<band type=\"MasterData\" name=\"Rows\" height=\"ten\"/>", 3, "Rows",
         "Атрибут [height]: [ten] не является размером"},
        {"unknown band type", "<band type=\"GroupHeader\" name=\"G\"/>", 3, "G",
         "Атрибут [type]: [GroupHeader] не из списка"},
        {"field syntax", "<band type=\"ReportTitle\">\n<text name=\"Title\">Итого [SUM(]</text></band>", 4, "Title",
         "Ошибка в формуле [SUM(]"},
        {"detail without master", "<band type=\"DetailData\" name=\"Items\"/>", 3, "Items",
         "Полосе DetailData не предшествует полоса данных верхнего уровня"},
        {"header without data", "<band type=\"MasterHeader\" name=\"Head\"/>\n<band type=\"ReportSummary\"/>", 3, "Head",
         "За заголовком должна следовать полоса данных того же уровня"},
        {"missing picture", "<band type=\"ReportTitle\">\n<picture name=\"Logo\" file=\"no-such.png\"/></band>", 4,
         "Logo", "Не удается прочитать рисунок"},
        {"XML", "<band type=\"ReportTitle\">\n<text name=\"A\">a</txt></band>", 4, "A", "Ошибка XML"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Located error = errorOf([&] { smallPageTemplate(QString::fromUtf8(c.bands)); });
        EXPECT_EQ(error.line, c.line);
        EXPECT_EQ(error.object, QString::fromUtf8(c.object));
        // startsWith lets the reader append more text after the expected detail.
        EXPECT_TRUE(error.detail.startsWith(QString::fromUtf8(c.detail))) << error.detail.toStdString();
    }
}

// These templates read without error; the unknown names surface only when the run asks the data
// source. The error must still point at the object's line.
TEST(ReportTemplates, NamesTheDataSourceDoesNotKnowFailTheRunAtTheirObject)
{
    struct Case
    {
        const char *name;
        const char *bands;
        int line;
        const char *object;
        const char *detail;
    };
    const Case cases[] = {
        {"variable", "<band type=\"MasterData\" name=\"Rows\" dataset=\"Rows\">\n\n<text name=\"Cost\">[_OMS_COSTT]</text>"
                     "</band>",
         5, "Cost", "Ошибка в формуле [_OMS_COSTT]:\r\nНеизвестная переменная [_OMS_COSTT]"},
        {"dataset", "<band type=\"MasterData\" name=\"Rows\" dataset=\"frdNoSuch\"/>", 3, "Rows",
         "Неизвестный набор данных [frdNoSuch]"},
        {"total of a band that is not there", "<band type=\"ReportSummary\">\n<text name=\"Sum\">[SUM(1, NoBand)]</text></band>",
         4, "Sum", "Неизвестная полоса [NoBand] в функции [SUM]"},
        {"prepare", "<band type=\"MasterData\" name=\"Rows\" dataset=\"Rows\" prepare=\"_NO_INIT(1)\"/>", 3, "Rows",
         "Ошибка в формуле [_NO_INIT(1)]:\r\nНеизвестная функция [_NO_INIT]"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FakeReportData data;
        data.addTable(QStringLiteral("Rows"), 2);
        const ReportTemplate reportTemplate = smallPageTemplate(QString::fromUtf8(c.bands));
        const Located error = errorOf([&] { runReport(reportTemplate, data); });
        EXPECT_EQ(error.line, c.line);
        EXPECT_EQ(error.object, QString::fromUtf8(c.object));
        // Run-time formula errors give the formula, then \r\n, then the cause, and must match
        // exactly.
        EXPECT_EQ(error.detail, QString::fromUtf8(c.detail));
    }
}

TEST(ReportTemplates, ATemplateFileIsReadWithItsPageAndBands)
{
    const ReportTemplate t = ReportTemplateReader::readFile(QStringLiteral(ZXF_TEST_FIXTURES_DIR "/reports/page.xml"));
    EXPECT_EQ(t.title, QStringLiteral("Заказ"));
    EXPECT_EQ(t.page.sheetSize(), QSizeF(297, 210));
    // The 297 × 210 sheet with a body at 15, 10, 272 wide and 190 tall leaves 10 mm on the right
    // and bottom.
    EXPECT_EQ(t.page.bodyRect(), QRectF(15, 10, 272, 190));
    EXPECT_TRUE(t.usesPageCount);
    // The lowercase name finds LogoPicture, so findObject ignores case.
    ASSERT_NE(t.findObject(QStringLiteral("logopicture")), nullptr);
    EXPECT_FALSE(t.findObject(QStringLiteral("LogoPicture"))->picture.isNull());
    const ReportObject &title = *t.findObject(QStringLiteral("Title"));
    EXPECT_EQ(title.text, QStringLiteral("Заказ № [_ORDER_NO]\nот [_ORDER_DATE]"));
    EXPECT_TRUE(title.font.bold());
    EXPECT_EQ(title.alignment, Qt::AlignHCenter | Qt::AlignTop);

    const Located missing = errorOf([] { ReportTemplateReader::readFile(QStringLiteral("/no/such/test.xml")); });
    // A file that cannot be opened has no line, so the error reports 0.
    EXPECT_EQ(missing.line, 0);
}
