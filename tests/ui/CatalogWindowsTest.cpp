/*
 * Drives the currency, catalog and price group windows of a freshly opened demo installation
 * through real key presses and mouse clicks. Each test schedules its actions with WhenModalOpens
 * before calling exec, because exec blocks until the window closes. The results are checked
 * against the database through storedValue and against the message boxes collected by
 * TakeBoxTexts. CatalogTemplatePrintTest opens the print preview and reads its pages back as text.
 * PriceGroupTest counts the rows stored in the table.
 */
#include "GuiTestSupport.h"

#include "catalog/DM.h"
#include "config/Setup.h"
#include "reports/ReportExport.h"
#include "ui/catalog/CatalogDlg.h"
#include "ui/catalog/CurrencyDlg.h"
#include "ui/catalog/PriceGroupDlg.h"
#include "ui/common/DataNavigator.h"
#include "ui/common/FileDialogs.h"
#include "ui/common/GridColumns.h"
#include "ui/common/LookupCombo.h"
#include "ui/reports/ReportPreviewDialog.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace zxf::test {

namespace {

// Runs a single-value query on the same connection the currency table uses, so only values already
// posted are seen. A failed query or an empty result is reported with the SQL text and the error,
// and the returned value is then invalid.
QVariant storedValue(const QString &sql)
{
    // The query runs on the currency table's connection so that it sees exactly what the windows
    // posted.
    QSqlQuery q(DM()->T_Currency->database());
    EXPECT_TRUE(q.exec(sql) && q.next()) << sql.toStdString() << q.lastError().text().toStdString();
    return q.value(0);
}

// Opens the cell editor on (row, field) of the dialog's grid with F2 and types the text over it.
void typeIntoCell(QDialog *dialog, int row, const QString &field, const QString &text)
{
    // The grid is found by its object name, so renaming the widget breaks every test that types
    // into a cell.
    auto *grid = dialog->findChild<QTableView *>(QStringLiteral("Grid"));
    ASSERT_NE(grid, nullptr);
    auto *table = static_cast<CatalogTable *>(grid->model());
    // The grid needs focus before F2, otherwise the key would go to whichever widget holds focus.
    grid->setFocus();
    grid->setCurrentIndex(table->index(row, table->columnOf(field)));
    QTest::keyClick(grid, Qt::Key_F2);
    // The editor F2 opens takes focus, and the check that it lives inside the viewport makes sure
    // keys go to the cell and not to some other widget.
    QWidget *editor = QApplication::focusWidget();
    ASSERT_TRUE(editor && grid->viewport()->isAncestorOf(editor));
    // Ctrl+A selects the old content so that the typed text replaces it instead of being appended.
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, text);
}

class CatalogWindowsTest : public ::testing::Test
{
protected:
    // Each test gets a freshly opened demo installation. TakeBoxTexts is called once here to drop
    // any message boxes raised while opening, so later checks see only the test's own boxes.
    void SetUp() override
    {
        demo.open();
        TakeBoxTexts();
    }
    DemoInstallation demo;
};

// However the currency window closes, the edited rate is posted; only the result differs.
struct CloseCase
{
    const char *name;
    std::function<void(QDialog *)> close;
    // The value exec must return; it differs between the cases, while the posted rate is the same
    // in all of them.
    int result;
};

class CurrencyCloseTest : public CatalogWindowsTest, public ::testing::WithParamInterface<CloseCase>
{
};

TEST_P(CurrencyCloseTest, PostsTheEditedRate)
{
    // Row 1 of the grid is the currency whose ID is 2, as the query below reads back.
    TCurrencyDlg dialog;
    WhenModalOpens([](QDialog *d) {
        // The comma is the decimal separator typed by the user; the stored value reads back as
        // "95.5000".
        typeIntoCell(d, 1, QStringLiteral("Value"), QStringLiteral("95,5"));
        // Closing happens inside the handler, while exec is still running, so exec returns the
        // result this close produces.
        GetParam().close(d);
    });
    EXPECT_EQ(dialog.exec(), GetParam().result);
    EXPECT_EQ(storedValue(QStringLiteral("SELECT \"Value\" FROM \"Currency\" WHERE \"ID\" = 2")).toString(),
              QStringLiteral("95.5000"));
    // A clean table after exec shows that nothing is left pending, whichever way the window was
    // closed.
    EXPECT_FALSE(DM()->T_Currency->isDirty());
    // An empty list means no message box was shown on the way.
    EXPECT_EQ(TakeBoxTexts(), QStringList());
}

INSTANTIATE_TEST_SUITE_P(
    Closes, CurrencyCloseTest,
    ::testing::Values(
        CloseCase{"Ok", [](QDialog *d) { QTest::mouseClick(d->findChild<QPushButton *>(QStringLiteral("OKBut")), Qt::LeftButton); },
                  QDialog::Accepted},
        CloseCase{"Cancel", [](QDialog *d) { QTest::mouseClick(d->findChild<QPushButton *>(QStringLiteral("CancelBut")), Qt::LeftButton); },
                  QDialog::Rejected},
        CloseCase{"Escape",
                  [](QDialog *d) {
                      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); // the cell takes the rate
                      // Escape is sent to the grid after Return has committed the cell, so it
                      // closes the window and does not just abandon the edit.
                      QTest::keyClick(d->findChild<QTableView *>(QStringLiteral("Grid")), Qt::Key_Escape);
                  },
                  QDialog::Rejected},
        CloseCase{"CloseBox", [](QDialog *d) { d->close(); }, QDialog::Rejected}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(CatalogWindowsTest, CurrencyRateTheTableRefusesKeepsTheWindowOpen)
{
    QSqlQuery q(DM()->T_Currency->database());
    // The trigger makes the database refuse a zero rate. This produces a real posting failure,
    // whose message should reach the user in a box.
    ASSERT_TRUE(q.exec(QStringLiteral("CREATE TRIGGER NoZeroRate BEFORE UPDATE OF \"Value\" ON \"Currency\" "
                                      "WHEN CAST(NEW.\"Value\" AS REAL) = 0 "
                                      "BEGIN SELECT RAISE(ABORT, 'курс не может быть нулевым'); END")))
        << q.lastError().text().toStdString();

    TCurrencyDlg dialog;
    bool stayedOpen = false;
    WhenModalOpens([&](QDialog *d) {
        // Row 2 is the currency whose ID is 3, which the final query reads back.
        typeIntoCell(d, 2, QStringLiteral("Value"), QStringLiteral("0"));
        auto *ok = d->findChild<QPushButton *>(QStringLiteral("OKBut"));
        QTest::mouseClick(ok, Qt::LeftButton);
        // After the refused post the window must still be visible and the table still dirty, so
        // that the user can correct the rate.
        stayedOpen = d->isVisible() && DM()->T_Currency->isDirty();
        typeIntoCell(d, 2, QStringLiteral("Value"), QStringLiteral("90"));
        // The second OK posts the corrected rate of 90, which the trigger accepts, so exec returns
        // Accepted.
        QTest::mouseClick(ok, Qt::LeftButton);
    });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_TRUE(stayedOpen);
    const QStringList boxes = TakeBoxTexts();
    // Only one box is expected: the refusal from the first OK.
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes.first().contains(QStringLiteral("курс не может быть нулевым"))) << boxes.first().toStdString();
    EXPECT_EQ(storedValue(QStringLiteral("SELECT \"Value\" FROM \"Currency\" WHERE \"ID\" = 3")).toString(),
              QStringLiteral("90.0000"));
}

TEST_F(CatalogWindowsTest, CatalogWindowCoversTheMainWindowLess100OnEveryActivation)
{
    QMainWindow main;
    main.menuBar()->addMenu(QStringLiteral("Файл"));
    main.resize(1100, 800);
    main.show();
    // The client height is the window height less the menu bar. With a 30-pixel bar this gives
    // 770, and the expected catalog window height is then 670.
    const int client = 800 - main.menuBar()->height();

    TCatalogDlg dialog(nullptr);
    // The window's position and the window's size are stored together in one QRect, for comparing
    // against the expected place.
    QRect opened; // the frame's position and the window's size
    QRect reactivated;
    WhenModalOpens([&](QDialog *d) {
        opened = QRect(d->pos(), d->size());
        // The new geometry stands for the user's move and resize, which the next activation must
        // undo.
        d->setGeometry(200, 220, 700, 500); // the user's resize
        main.activateWindow();
        // Activation is asynchronous, so the test waits up to 1000 ms for the focus to actually
        // leave before activating the catalog window again.
        WaitFor([&] { return !d->isActiveWindow(); }, 1000);
        d->activateWindow();
        WaitFor([&] { return d->isActiveWindow(); }, 1000);
        reactivated = QRect(d->pos(), d->size());
        d->accept();
    });
    dialog.exec();
    // The expected place is 50 pixels in from the main window's left and top and 100 pixels
    // smaller in each direction: width 1100 - 100 = 1000, height client - 100.
    EXPECT_EQ(opened, QRect(50, 50, 1000, client - 100));
    EXPECT_EQ(reactivated, QRect(50, 50, 1000, client - 100));
}

TEST_F(CatalogWindowsTest, CatalogGridShowsTheColumnsAndTheComboStoresTheCurrencyId)
{
    TCatalogDlg dialog;
    CatalogTable *catalog = DM()->T_Catalog;
    const int currency = catalog->columnOf(QStringLiteral("Currency"));
    // The first row's ID is read before the window opens, so the query after it closes can find
    // that row in the table.
    const QString firstArticle = catalog->index(0, catalog->columnOf(QStringLiteral("ID"))).data().toString();
    WhenModalOpens([&](QDialog *d) {
        auto *grid = d->findChild<QTableView *>(QStringLiteral("Grid"));
        auto *combo = d->findChild<TDBLookupCombo *>(QStringLiteral("CurrencyCombo"));
        ASSERT_TRUE(grid && combo);
        QStringList titles;
        // The header is walked in visual order and mapped to logical columns, so the titles come
        // out as the user sees them, with hidden columns skipped.
        for (int visual = 0; visual < grid->horizontalHeader()->count(); ++visual) {
            const int logical = grid->horizontalHeader()->logicalIndex(visual);
            if (!grid->isColumnHidden(logical))
                titles << static_cast<TitledHeaderView *>(grid->horizontalHeader())->title(logical);
        }
        // "Цена" appears twice, so the comparison checks both the order and the count of titles,
        // not just which titles are present.
        EXPECT_EQ(titles, (QStringList{"Артикул", "Артикул производителя #1", "Артикул производителя #2",
                                       "Артикул производителя #3", "Цена", "Цена", "Ценовая группа", "Наименование",
                                       "Ед.изм.", "Фиктивный"}));

        // Making row 0 current moves the combo onto that row's currency.
        grid->setCurrentIndex(catalog->index(0, catalog->columnOf(QStringLiteral("Name"))));
        EXPECT_EQ(combo->currentText(), QStringLiteral("EUR"));
        combo->setFocus();
        // Delete must leave the combo unchanged, because the currency field cannot be emptied.
        QTest::keyClick(combo, Qt::Key_Delete); // cannot be emptied
        EXPECT_EQ(combo->currentText(), QStringLiteral("EUR"));
        // Down moves the combo from EUR to the next currency, USD, whose ID is 3. The ID and the
        // lookup text change together in the row.
        QTest::keyClick(combo, Qt::Key_Down);
        EXPECT_EQ(catalog->index(0, currency).data().toInt(), 3);
        EXPECT_EQ(catalog->index(0, catalog->columnOf(QStringLiteral("CurrencyLookup"))).data().toString(),
                  QStringLiteral("USD"));
        auto *post = d->findChild<QToolButton *>(QStringLiteral("PostBut"));
        EXPECT_TRUE(post->isEnabled());
        // The post button must be enabled after the combo changed the row. Clicking it writes the
        // change, which the query after exec reads back from the table.
        QTest::mouseClick(post, Qt::LeftButton);
        d->accept();
    });
    dialog.exec();
    // The catalog ID is text, so it is quoted inside the SQL.
    EXPECT_EQ(storedValue(QStringLiteral("SELECT \"Currency\" FROM \"Catalog\" WHERE \"ID\" = '%1'").arg(firstArticle)).toInt(), 3);
    EXPECT_EQ(TakeBoxTexts(), QStringList());
}

TEST_F(CatalogWindowsTest, FixedColumnIsEditedInPlaceAndPosted)
{
    TCatalogDlg dialog;
    CatalogTable *catalog = DM()->T_Catalog;
    const QString firstArticle = catalog->index(0, catalog->columnOf(QStringLiteral("ID"))).data().toString();
    bool fixedPartStepsAside = false;
    bool fixedPartBack = false;
    WhenModalOpens([&](QDialog *d) {
        auto *fixedPart = d->findChild<QTableView *>(QStringLiteral("FixedPart"));
        ASSERT_NE(fixedPart, nullptr);
        EXPECT_TRUE(fixedPart->isVisible());
        typeIntoCell(d, 0, QStringLiteral("Article"), QStringLiteral("ZZ-1"));
        // While the cell editor is open, the fixed part must be hidden, so that it does not cover
        // the cell being edited.
        fixedPartStepsAside = !fixedPart->isVisible();
        QTest::mouseClick(d->findChild<QToolButton *>(QStringLiteral("PostBut")), Qt::LeftButton);
        // Posting closes the editor, and the fixed part must show again.
        fixedPartBack = fixedPart->isVisible();
        d->accept();
    });
    dialog.exec();
    EXPECT_TRUE(fixedPartStepsAside);
    EXPECT_TRUE(fixedPartBack);
    EXPECT_EQ(storedValue(QStringLiteral("SELECT \"Article\" FROM \"Catalog\" WHERE \"ID\" = '%1'").arg(firstArticle)).toString(),
              QStringLiteral("ZZ-1"));
}

// Without the template in the report folder the catalog prints as the plain list.
TEST_F(CatalogWindowsTest, CatalogPrintSavesAPdfWithTheTitlesAndArticles)
{
    // The template is removed so that the print falls back to the plain list. A missing file fails
    // this ASSERT, because remove returns false.
    ASSERT_TRUE(QFile::remove(CatalogTemplateFile()));
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("catalog.pdf"));
    // The file dialog is replaced with a runner that answers with the PDF path at once, so no real
    // dialog blocks the test.
    SetFileDialogRunner([&](const FileDialogRequest &) { return std::optional<FileDialogResult>({{pdf}, 1}); });
    TCatalogDlg dialog;
    WhenModalOpens([&](QDialog *d) {
        // This handler is registered from inside the first one, so it waits for the next modal
        // window: the preview the print button opens.
        WhenModalOpens([&](QDialog *preview) {
            auto *save = preview->findChild<QAction *>(QStringLiteral("SavePdfAction"));
            ASSERT_NE(save, nullptr);
            save->trigger();
            preview->reject();
            d->accept();
        });
        QTest::mouseClick(d->findChild<QToolButton *>(QStringLiteral("PrintBut")), Qt::LeftButton);
    });
    dialog.exec();
    // An empty runner is set so that later tests get the usual file dialog again.
    SetFileDialogRunner({});
    ASSERT_TRUE(QFileInfo(pdf).size() > 0);
    EXPECT_EQ(TakeBoxTexts(), QStringList());

    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    // The file size check above already ran, so only the text checks are skipped when the tool is
    // missing.
    if (pdftotext.isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    QProcess process;
    // With -layout, pdftotext keeps the column layout, and "-" sends the text to standard output,
    // which is read below.
    process.start(pdftotext, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(process.waitForFinished(30000));
    const QString text = QString::fromUtf8(process.readAllStandardOutput());
    // This footer belongs only to the template, so its absence shows that the plain list was
    // printed.
    EXPECT_FALSE(text.contains(QStringLiteral("Страница 1 из"))); // not the template's page footer
    for (const char *expected : {"Артикул", "производителя #1", "производителя #3", "Ед.изм.", "AX-GT-0600-15", "11,20"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
}

// The catalog window's print: the template of the report folder in the preview, as text.
class CatalogTemplatePrintTest : public CatalogWindowsTest
{
protected:
    // The pages of the preview the print button opened, as the text export writes them.
    QStringList printedPages()
    {
        // ReportToText separates pages with form feeds, so splitting on '\f' yields one string per
        // page.
        QStringList pages;
        TCatalogDlg dialog;
        WhenModalOpens([&](QDialog *d) {
            WhenPreviewShows([&](ReportPreviewDialog &preview) {
                pages = ReportToText(preview.document()).split(u'\f');
            });
            // The preview handler is registered before the print click, so it runs when the click
            // opens the preview, and the catalog window is accepted once that has returned.
            QTest::mouseClick(Child<QToolButton>(d, "PrintBut"), Qt::LeftButton);
            d->accept();
        });
        dialog.exec();
        return pages;
    }
    // The articles of a page, each at the start of its line.
    static QStringList articlesOn(const QString &page)
    {
        QStringList articles;
        // MultilineOption makes ^ match at the start of every line. A line such as "AX-GT-0600-15
        // Привод …" yields "AX-GT-0600-15", while text that only contains an article later in the
        // line is ignored.
        static const QRegularExpression article(QStringLiteral("^([A-Z]{2}-\\S+)"), QRegularExpression::MultilineOption);
        for (const QRegularExpressionMatch &match : article.globalMatch(page))
            articles << match.captured(1);
        return articles;
    }
};

TEST_F(CatalogTemplatePrintTest, PrintsTheWholeDemoCatalogWithTitlesOnEveryPage)
{
    const QStringList pages = printedPages();
    EXPECT_EQ(TakeBoxTexts(), QStringList());
    // The demo catalog fills exactly five pages with the template's page size, and each page's
    // footer counts against that total.
    ASSERT_EQ(pages.size(), 5);
    EXPECT_TRUE(pages[0].contains(zxf::Setup().FirmName));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("AX-GT-0600-15")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Привод поворотно-откидной 500-800 мм")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("11,20")));
    int articles = 0;
    for (int i = 0; i < pages.size(); ++i) {
        // The trace uses page numbers starting at 1, matching the footer checked below.
        SCOPED_TRACE(i + 1);
        EXPECT_TRUE(pages[i].contains(QStringLiteral("Ед.изм.")));
        EXPECT_TRUE(pages[i].contains(QStringLiteral("Страница %1 из 5").arg(i + 1)));
        articles += int(articlesOn(pages[i]).size());
    }
    // The total matches the row count only if no row was dropped across the page breaks; the check
    // does not tell a dropped row apart from an extra one.
    EXPECT_EQ(articles, DM()->T_Catalog->rowCount());
}

TEST_F(CatalogTemplatePrintTest, PrintsTheRowsTheGridShowsInItsOrder)
{
    CatalogTable *catalog = DM()->T_Catalog;
    // The filter and the descending sort are set on the dataset before printing. This shows that
    // the print follows the grid's current rows and order, not the table's stored order.
    catalog->setFilterText(QStringLiteral("\"Article\" LIKE 'AX-GT-%'"));
    catalog->setFiltered(true);
    catalog->sort(catalog->columnOf(QStringLiteral("Article")), Qt::DescendingOrder);
    const QStringList pages = printedPages();
    ASSERT_EQ(pages.size(), 1);
    // Eight AX-GT rows remain after the filter, listed from the highest article to the lowest.
    EXPECT_EQ(articlesOn(pages[0]), (QStringList{QStringLiteral("AX-GT-2000-20"), QStringLiteral("AX-GT-2000-15"),
                                                 QStringLiteral("AX-GT-1400-20"), QStringLiteral("AX-GT-1400-15"),
                                                 QStringLiteral("AX-GT-1000-20"), QStringLiteral("AX-GT-1000-15"),
                                                 QStringLiteral("AX-GT-0600-20"), QStringLiteral("AX-GT-0600-15")}));
}

TEST_F(CatalogTemplatePrintTest, AnErrorInTheTemplateIsShownAndNothingPrints)
{
    QFile file(CatalogTemplateFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("<report title=\"Каталог\">\n<page size=\"A4\"/>\n<band type=\"Articles\" height=\"5\"/>\n</report>\n");
    file.close();
    TCatalogDlg dialog;
    WhenModalOpens([&](QDialog *d) {
        QTest::mouseClick(Child<QToolButton>(d, "PrintBut"), Qt::LeftButton); // no preview opens
        d->accept();
    });
    dialog.exec();
    const QStringList boxes = TakeBoxTexts();
    ASSERT_EQ(boxes.size(), 1);
    // The path is given with native separators, so the expected prefix matches on Windows too.
    EXPECT_TRUE(boxes[0].startsWith(QStringLiteral("Ошибка в шаблоне отчета [%1], строка 3:")
                                        .arg(QDir::toNativeSeparators(CatalogTemplateFile()))))
        << boxes[0].toStdString();
}

class PriceGroupTest : public CatalogWindowsTest
{
protected:
    // Counts stored rows straight from the database, so rows that exist only in the model are not
    // counted.
    int storedRows() { return storedValue(QStringLiteral("SELECT COUNT(*) FROM \"PriceGrp\"")).toInt(); }
};

TEST_F(PriceGroupTest, CtrlDeleteRemovesTheCurrentRowWithoutAsking)
{
    TPriceGroupDlg dialog;
    WhenModalOpens([](QDialog *d) {
        auto *grid = d->findChild<QTableView *>(QStringLiteral("Grid"));
        grid->setFocus();
        grid->setCurrentIndex(grid->model()->index(0, 0));
        // Ctrl+Delete removes the row without a confirmation box, which the empty box list below
        // confirms.
        QTest::keyClick(grid, Qt::Key_Delete, Qt::ControlModifier);
        d->accept();
    });
    dialog.exec();
    EXPECT_EQ(TakeBoxTexts(), QStringList());
    // Of the two demo groups only one is left, the one with GroupID 2, so row 0 held the other.
    EXPECT_EQ(storedRows(), 1);
    EXPECT_EQ(storedValue(QStringLiteral("SELECT \"GroupID\" FROM \"PriceGrp\"")).toInt(), 2);
}

TEST_F(PriceGroupTest, InsertedRowLeftEmptyIsDroppedWhenTheFocusLeavesTheGrid)
{
    TPriceGroupDlg dialog;
    int rowsAfterInsert = 0;
    int rowsAfterLeaving = 0;
    WhenModalOpens([&](QDialog *d) {
        auto *grid = d->findChild<QTableView *>(QStringLiteral("Grid"));
        grid->setFocus();
        grid->setCurrentIndex(grid->model()->index(0, 0));
        // Insert adds an empty row and opens its editor, raising the grid from 2 rows to the 3
        // checked below.
        QTest::keyClick(grid, Qt::Key_Insert);
        rowsAfterInsert = grid->model()->rowCount();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); // leaves the new cell's editor
        // Moving focus to the OK button takes the focus out of the grid, and that is what drops
        // the empty row.
        d->findChild<QPushButton *>(QStringLiteral("OKBut"))->setFocus();
        rowsAfterLeaving = grid->model()->rowCount();
        d->accept();
    });
    dialog.exec();
    EXPECT_EQ(rowsAfterInsert, 3);
    EXPECT_EQ(rowsAfterLeaving, 2);
    // The dropped row leaves nothing to post: the table is not dirty and the database still holds
    // 2 rows.
    EXPECT_FALSE(DM()->T_PriceGrp->isDirty());
    EXPECT_EQ(storedRows(), 2);
}

TEST_F(PriceGroupTest, NavigatorOffersNoDeleteAndCarriesTheHints)
{
    TPriceGroupDlg dialog;
    // The navigator is checked without opening the window, since buttons and tooltips are set when
    // the dialog is built.
    auto *navigator = dialog.findChild<TDataNavigator *>(QStringLiteral("Navigator"));
    ASSERT_NE(navigator, nullptr);
    EXPECT_TRUE(navigator->button(TDataNavigator::Delete)->isHidden());
    EXPECT_EQ(navigator->button(TDataNavigator::Insert)->toolTip(), QStringLiteral("Новая"));
    EXPECT_EQ(navigator->button(TDataNavigator::Refresh)->toolTip(), QStringLiteral("Обновить экран"));
}

} // namespace

} // namespace zxf::test
