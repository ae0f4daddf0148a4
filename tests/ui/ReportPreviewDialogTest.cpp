/*
 * Tests that drive ReportPreviewDialog on a twelve-page template filled from FakeReportData. They
 * cover turning pages by key, button and spin box, the three kinds of zoom, saving and exporting
 * through a replaced file-dialog runner, printing through ProgramPrinter sent to a PDF file,
 * cancelling a long layout by closing the window, and a template error reaching the caller as
 * Error. PreparedPreview builds the data, the template and the dialog and prepares the dialog in
 * its constructor, so each test that uses it starts on a laid-out document.
 */
#include "../reports/FakeReportData.h"
#include "GuiTestSupport.h"

#include "core/Error.h"
#include "reports/ReportTemplateReader.h"
#include "ui/common/FileDialogs.h"
#include "ui/common/ProgramPrinter.h"
#include "ui/reports/ReportPageView.h"
#include "ui/reports/ReportPreviewDialog.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPrinter>
#include <QRegularExpression>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

using namespace zxf;
using namespace zxf::test;

namespace {

// Twelve pages of one 70 mm band each, with the page number in the page footer.
ReportTemplate twelvePages()
{
    // startNewPage on the MasterData band starts a page for every row, so the twelve rows of
    // PreparedPreview give the twelve pages the first test asserts; [PAGE#] and [TOTALPAGES] in
    // the footer are filled in per page.
    return ReportTemplateReader::readText(
        QStringLiteral("<report title=\"Проба\"><page size=\"A5\"/>"
                       "<band type=\"MasterData\" name=\"Rows\" dataset=\"Rows\" height=\"180\" startNewPage=\"1\">"
                       "<text name=\"Name\" width=\"100\" height=\"10\" size=\"16\">[NAME]</text>"
                       "<sketch name=\"ZXFImage1\" top=\"20\" width=\"100\" height=\"80\" frame=\"all\"/></band>"
                       "<band type=\"PageFooter\" height=\"6\"><text name=\"Pages\" width=\"100\">"
                       "Страница [PAGE#] из [TOTALPAGES]</text></band></report>"),
        QStringLiteral("proba.xml"), QString());
}

struct PreparedPreview
{
    // Members are built in declaration order and destroyed in reverse, so the dialog is destroyed
    // before the data and template it was prepared with.
    FakeReportData data;
    ReportTemplate reportTemplate = twelvePages();
    ReportPreviewDialog dialog;

    PreparedPreview()
    {
        // One row per page: twelve rows, twelve pages.
        data.addTable(QStringLiteral("Rows"), 12);
        data.sketchTable = QStringLiteral("Rows");
        // The window size is set before prepare, so the zoom test reads its viewport from this
        // known size.
        dialog.resize(800, 600);
        // EXPECT rather than ASSERT: a failure is recorded and the test goes on with an empty
        // document.
        EXPECT_TRUE(dialog.prepare(reportTemplate, &data));
    }
};

} // namespace

TEST(ReportPreview, PagesTurnWithTheKeysAndTheButtons)
{
    PreparedPreview preview;
    ReportPreviewDialog &dialog = preview.dialog;
    ASSERT_EQ(dialog.document().pages.size(), 12u);
    auto *area = Child<QScrollArea>(&dialog, "PageArea");
    auto *spin = Child<QSpinBox>(&dialog, "PageSpin");
    EXPECT_EQ(Child<QLabel>(&dialog, "PageCountLabel")->text(), QStringLiteral("из 12"));
    // The keys are sent to the page area, so its own key handling must be active.
    area->setFocus();
    struct Step
    {
        Qt::Key key;
        int page;
    };
    // PageDown at the last page and PageUp at the first leave the page as it is: traced, 0→1→2→1,
    // End→11, stays 11, Home→0, stays 0; the spin box shows the page 1-based.
    for (const Step &step : {Step{Qt::Key_PageDown, 1}, Step{Qt::Key_PageDown, 2}, Step{Qt::Key_PageUp, 1},
                             Step{Qt::Key_End, 11}, Step{Qt::Key_PageDown, 11}, Step{Qt::Key_Home, 0},
                             Step{Qt::Key_PageUp, 0}}) {
        QTest::keyClick(area, step.key);
        EXPECT_EQ(dialog.currentPage(), step.page) << step.key;
        EXPECT_EQ(spin->value(), step.page + 1);
    }
    QTest::mouseClick(Child<QToolButton>(&dialog, "LastPageBut"), Qt::LeftButton);
    EXPECT_EQ(dialog.currentPage(), 11);
    // On the last page the button for the next page is disabled.
    EXPECT_FALSE(Child<QToolButton>(&dialog, "NextPageBut")->isEnabled());
    QTest::mouseClick(Child<QToolButton>(&dialog, "PriorPageBut"), Qt::LeftButton);
    EXPECT_EQ(dialog.currentPage(), 10);
    // The spin box is 1-based: typing 4 and Return shows page index 3.
    spin->setFocus();
    spin->selectAll();
    QTest::keyClicks(spin, QStringLiteral("4"));
    QTest::keyClick(spin, Qt::Key_Return);
    EXPECT_EQ(dialog.currentPage(), 3);
}

TEST(ReportPreview, ZoomFitsTheWidthTheWholePageOrAPercentage)
{
    PreparedPreview preview;
    ReportPreviewDialog &dialog = preview.dialog;
    auto *combo = Child<QComboBox>(&dialog, "ZoomCombo");
    auto *area = Child<QScrollArea>(&dialog, "PageArea");
    auto *view = Child<ReportPageView>(&dialog, "PageView");
    // The viewport at 800x600 without scroll bars, kept to compare the later sizes with it.
    const QSize viewport = area->maximumViewportSize();

    // Fit-to-width is the default: the page is no wider than the viewport but wider than 80% of
    // it.
    EXPECT_EQ(combo->currentText(), QStringLiteral("По ширине"));
    EXPECT_LE(view->width(), viewport.width());
    EXPECT_GT(view->width(), viewport.width() * 0.8);
    EXPECT_GT(view->height(), viewport.height()); // an A5 page is taller than wide

    combo->setCurrentIndex(combo->findText(QStringLiteral("Страница целиком")));
    // setCurrentIndex does not emit activated, so the test emits it itself as a user's pick would.
    emit combo->activated(combo->currentIndex());
    EXPECT_LE(view->height(), viewport.height());
    EXPECT_LE(view->width(), viewport.width());
    // a smaller window shrinks the page with it
    dialog.resize(500, 400);
    // The new window size reaches the scroll area through the layout, so the test polls until the
    // viewport has shrunk.
    EXPECT_TRUE(WaitFor([&] { return area->maximumViewportSize().height() < viewport.height(); }));
    EXPECT_LE(view->height(), area->maximumViewportSize().height());
    EXPECT_GT(view->height(), area->maximumViewportSize().height() * 0.8);

    combo->setCurrentIndex(combo->findText(QStringLiteral("200%")));
    emit combo->activated(combo->currentIndex());
    EXPECT_DOUBLE_EQ(view->zoom(), 2.0);
    // 148 mm is the A5 width: at 96 dpi 148·96/25.4 ≈ 559.4 px, doubled ≈ 1118.7; the Desk margin
    // on either side is taken off first, with 2 px of tolerance.
    EXPECT_NEAR(view->width() - 2 * ReportPageView::Desk, 148 * view->logicalDpiX() / 25.4 * 2, 2);
}

TEST(ReportPreview, SavesThePdfAndExportsWhereTheUserChooses)
{
    PreparedPreview preview;
    ReportPreviewDialog &dialog = preview.dialog;
    QTemporaryDir dir;
    struct Case
    {
        const char *button;
        const char *file;
        int filter;
        const char *start;
    };
    // Each case names the button, the file the fake dialog returns, the filter index it reports
    // and the bytes the file must start with; the csv case expects CRLF line ends, the txt case
    // LF.
    const Case cases[] = {
        {"PdfBut", "report.pdf", 1, "%PDF-"},
        {"ExportBut", "report.csv", 2, "Rows 1\r\n"},
        {"ExportBut", "report", 3, "<!DOCTYPE html>"}, // no extension: the chosen filter decides
        {"ExportBut", "report.txt", 1, "Rows 1\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        const QString path = dir.filePath(QString::fromLatin1(c.file));
        // The runner answers as though the user picked path and filter, so no real dialog opens;
        // it captures path and c by reference, which stay alive through the click.
        SetFileDialogRunner([&](const FileDialogRequest &) { return std::optional<FileDialogResult>({{path}, c.filter}); });
        QTest::mouseClick(Child<QPushButton>(&dialog, c.button), Qt::LeftButton);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_TRUE(file.readAll().startsWith(c.start));
    }
    // The default runner is put back so later tests do not get this answer.
    SetFileDialogRunner({});
    // No message box was shown while saving.
    EXPECT_TRUE(TakeBoxTexts().isEmpty());
}

TEST(ReportPreview, PrintsTheCopiesAskedInThePrintDialog)
{
    PreparedPreview preview;
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("printed.pdf"));
    // ProgramPrinter returns a reference to the program's printer, so redirecting it to a PDF file
    // catches the print; both settings are put back after the click.
    QPrinter &printer = ProgramPrinter();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    // Handles the print dialog from inside its modal loop: two copies, then accept.
    WhenModalOpens([](QDialog *print) {
        EXPECT_EQ(print->objectName(), QStringLiteral("ReportPrintDlg"));
        auto *copies = print->findChild<QSpinBox *>(QStringLiteral("copies"));
        ASSERT_NE(copies, nullptr);
        copies->setValue(2);
        print->accept();
    });
    QTest::mouseClick(Child<QPushButton>(&preview.dialog, "PrintBut"), Qt::LeftButton);
    printer.setOutputFileName(QString());
    printer.setOutputFormat(QPrinter::NativeFormat);

    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString content = QString::fromLatin1(file.readAll());
    // a PDF printer makes no copies itself: every page is sent twice
    EXPECT_EQ(content.count(QRegularExpression(QStringLiteral("/Type\\s*/Page\\b(?!s)"))), 24);
    EXPECT_TRUE(TakeBoxTexts().isEmpty());
}

TEST(ReportPreview, ClosingTheWindowWhileTheReportIsLaidOutCancelsIt)
{
    FakeReportData data;
    // 20000 rows keep the layout running past the 50 ms timer; the click only lands because the
    // event loop runs while prepare lays out.
    data.addTable(QStringLiteral("Rows"), 20000);
    const ReportTemplate reportTemplate = twelvePages();
    ReportPreviewDialog dialog;
    QTimer::singleShot(50, &dialog, [&] { QTest::mouseClick(Child<QPushButton>(&dialog, "CloseBut"), Qt::LeftButton); });
    // A cancelled prepare returns false and leaves the document without pages.
    EXPECT_FALSE(dialog.prepare(reportTemplate, &data));
    EXPECT_TRUE(dialog.document().pages.empty());
}

TEST(ReportPreview, ATemplateErrorReachesTheCaller)
{
    FakeReportData data;
    // [_NO_SUCH] sits on the third line of the text, which the message names together with the
    // file and the object Bad.
    const ReportTemplate reportTemplate = ReportTemplateReader::readText(
        QStringLiteral("<report>\n<band type=\"ReportTitle\">\n<text name=\"Bad\">[_NO_SUCH]</text></band></report>"),
        QStringLiteral("bad.xml"), QString());
    ReportPreviewDialog dialog;
    try {
        dialog.prepare(reportTemplate, &data);
        ADD_FAILURE() << "no error";
    } catch (const Error &error) {
        EXPECT_TRUE(error.message().startsWith(QStringLiteral("Ошибка в шаблоне отчета [bad.xml], строка 3, объект [Bad]")));
    }
    // The progress label is emptied even when prepare leaves by an exception.
    EXPECT_TRUE(Child<QLabel>(&dialog, "ProgressLabel")->text().isEmpty());
}
