/*
 * Tests the currency choice window and the article chooser on a freshly opened demo installation.
 * TDBLookup2Dlg::Execute shows a dataset, optionally under a temporary filter, on the row of a
 * target index. On confirm it writes the chosen key into that target, and afterwards it restores
 * the dataset's own filter. The parameterized suites vary the filter state before the choice and
 * the way the window is closed, running each case through WhenModalOpens. The remaining tests
 * check F3's selection toggle, the column labels and widths, LookupColumnProxy as an item model,
 * and the order and the returned index of the article chooser.
 */
#include "GuiTestSupport.h"

#include "catalog/CatalogRows.h"
#include "catalog/CatalogSnapshot.h"
#include "catalog/DM.h"
#include "ui/catalog/DBLookup2Dlg.h"
#include "ui/catalog/GuiArticleChooser.h"
#include "ui/common/GridColumns.h"
#include "ui/common/LookupColumnProxy.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace zxf::test {

namespace {

// Every choice window names its grid "Grid", which is what all the tests here look up.
QTableView *gridOf(QDialog *dialog) { return dialog->findChild<QTableView *>(QStringLiteral("Grid")); }

class ChoiceWindowTest : public ::testing::Test
{
protected:
    // Each test opens the demo afresh, and the boxes raised while opening are discarded so that
    // only the test's own boxes are checked.
    void SetUp() override
    {
        demo.open();
        TakeBoxTexts();
    }
    DemoInstallation demo;
};

// The dataset's own filter before the choice, and the filter the choice is given.
struct FilterCase
{
    const char *name;
    // The dataset's own filter text and whether it is on are set before Execute and must read back
    // unchanged afterwards.
    QString previousText;
    bool previousFiltered;
    // The filter given to Execute only for the time the window is open.
    QString choiceFilter;
    // Rows the grid must show under these filters. The demo has three currencies, so with no
    // filter the grid shows 3.
    int rowsShown;
};

class ChoiceFilterTest : public ChoiceWindowTest, public ::testing::WithParamInterface<FilterCase>
{
};

TEST_P(ChoiceFilterTest, RestoresTheDatasetsFilterExactly)
{
    const FilterCase &c = GetParam();
    CatalogTable *currencies = DM()->T_Currency;
    currencies->setFilterText(c.previousText);
    currencies->setFiltered(c.previousFiltered);
    // The row count is taken before the window opens, so the last check shows that the temporary
    // filter did not leave the dataset with fewer or more rows.
    const int rowsBefore = currencies->rowCount();

    TDBLookup2Dlg dialog;
    int shown = -1;
    WhenModalOpens([&](QDialog *d) {
        shown = gridOf(d)->model()->rowCount();
        // Escape closes without a choice, so Execute returns false in every case.
        QTest::keyClick(gridOf(d), Qt::Key_Escape);
    });
    EXPECT_FALSE(dialog.Execute(currencies, QStringLiteral("ID"), {QStringLiteral("Name")}, {}, c.choiceFilter,
                                QStringLiteral("Валюты"), QString()));
    EXPECT_EQ(shown, c.rowsShown);
    EXPECT_EQ(currencies->filterText(), c.previousText);
    EXPECT_EQ(currencies->isFiltered(), c.previousFiltered);
    EXPECT_EQ(currencies->rowCount(), rowsBefore);
}

INSTANTIATE_TEST_SUITE_P(
    Filters, ChoiceFilterTest,
    ::testing::Values(FilterCase{"NoneBeforeNoneGiven", QString(), false, QString(), 3},
                      FilterCase{"OwnFilterOnKeptWithoutAFilter", QStringLiteral("\"ID\" <> 1"), true, QString(), 2},
                      FilterCase{"OffBeforeStaysOff", QStringLiteral("\"ID\" = 1"), false, QStringLiteral("\"ID\" >= 2"), 2},
                      FilterCase{"OnBeforeComesBack", QStringLiteral("\"ID\" = 1"), true, QStringLiteral("\"ID\" = 3"), 1}),
    [](const auto &info) { return std::string(info.param.name); });

// How the user leaves the window after moving down one row from the target's row.
struct CloseCase
{
    const char *name;
    std::function<void(QDialog *)> close;
    bool confirmed;
};

class ChoiceCloseTest : public ChoiceWindowTest, public ::testing::WithParamInterface<CloseCase>
{
};

void doubleClickRow(QDialog *d, int row)
{
    QTableView *grid = gridOf(d);
    // The column at visual position 0 is used, so the click lands on the first shown column even
    // if columns were moved.
    const QRect cell = grid->visualRect(grid->model()->index(row, grid->horizontalHeader()->logicalIndex(0)));
    // The single click makes the row current before the double click confirms it.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
}

TEST_P(ChoiceCloseTest, OpensOnTheTargetAndLeavesTheChosenRowCurrent)
{
    const CloseCase &c = GetParam();
    CatalogTable *catalog = DM()->T_Catalog;
    // The choice must open on the row of this cell's value and, when confirmed, write the chosen
    // ID into it.
    const QModelIndex target = catalog->index(0, catalog->columnOf(QStringLiteral("Currency"))); // EUR, ID 2
    TDBLookup2Dlg dialog;
    int openedOn = -1;
    QString message;
    WhenModalOpens([&](QDialog *d) {
        // The row and memo are read only once the window is active, so the values are those it
        // opened with.
        WaitFor([&] { return d->isActiveWindow(); }, 1000);
        openedOn = gridOf(d)->currentIndex().row();
        message = d->findChild<QPlainTextEdit *>(QStringLiteral("Memo"))->toPlainText();
        // Down moves from row 1, which is EUR, to row 2, which is USD with ID 3.
        QTest::keyClick(gridOf(d), Qt::Key_Down);
        c.close(d);
        // If the close did not work, done(Rejected) ends exec anyway, so the test fails instead of
        // hanging.
        if (d->isVisible()) {
            ADD_FAILURE() << "the window stayed open";
            d->done(QDialog::Rejected);
        }
    });
    EXPECT_EQ(dialog.Execute(DM()->T_Currency, QStringLiteral("ID"), {QStringLiteral("Name"), QStringLiteral("Value")},
                             target, QString(), QStringLiteral("Валюты"), QStringLiteral("Выберите валюту")),
              c.confirmed);
    EXPECT_EQ(openedOn, 1);
    EXPECT_EQ(message, QStringLiteral("Выберите валюту"));
    // The chosen row stays current after every kind of close, confirmed or not.
    EXPECT_EQ(dialog.currentRow(), 2);
    EXPECT_EQ(dialog.chosenValue(QStringLiteral("Name")).toString(), QStringLiteral("USD"));
    // Only a confirming close writes 3 into the target; otherwise the cell keeps EUR's ID of 2.
    EXPECT_EQ(target.data().toInt(), c.confirmed ? 3 : 2);
    // The edit written into the catalog row is discarded so that it goes no further than this
    // test.
    catalog->revertAll();
}

INSTANTIATE_TEST_SUITE_P(
    Closes, ChoiceCloseTest,
    ::testing::Values(CloseCase{"Enter", [](QDialog *d) { QTest::keyClick(gridOf(d), Qt::Key_Return); }, true},
                      CloseCase{"DoubleClick", [](QDialog *d) { doubleClickRow(d, 2); }, true},
                      CloseCase{"Escape", [](QDialog *d) { QTest::keyClick(gridOf(d), Qt::Key_Escape); }, false},
                      CloseCase{"Cancel",
                                [](QDialog *d) {
                                    QTest::mouseClick(d->findChild<QPushButton *>(QStringLiteral("CancelBut")),
                                                      Qt::LeftButton);
                                },
                                false},
                      CloseCase{"CloseBox", [](QDialog *d) { d->close(); }, false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(ChoiceWindowTest, F3SwitchesWholeRowSelection)
{
    TDBLookup2Dlg dialog;
    std::vector<QAbstractItemView::SelectionBehavior> seen;
    WhenModalOpens([&](QDialog *d) {
        seen.push_back(gridOf(d)->selectionBehavior());
        QTest::keyClick(gridOf(d), Qt::Key_F3);
        seen.push_back(gridOf(d)->selectionBehavior());
        // F3 pressed on the OK button still toggles the grid, so the key works anywhere in the
        // window and not just in the grid.
        QTest::keyClick(d->findChild<QPushButton *>(QStringLiteral("OKBut")), Qt::Key_F3);
        seen.push_back(gridOf(d)->selectionBehavior());
        d->reject();
    });
    dialog.Execute(DM()->T_Currency, QStringLiteral("ID"), {QStringLiteral("Name")}, {}, QString(), QString(), QString());
    // Starts with whole-row selection, then switches to single cells and back again.
    EXPECT_EQ(seen, (std::vector{QAbstractItemView::SelectRows, QAbstractItemView::SelectItems,
                                 QAbstractItemView::SelectRows}));
}

TEST_F(ChoiceWindowTest, ColumnsTakeTheFieldsLabelsAndWidths)
{
    const FieldDisplay code = DescribeField(DM()->T_FrnArt, QStringLiteral("CatalogID"));
    EXPECT_EQ(code.label, QStringLiteral("Артикул по каталогу"));
    EXPECT_EQ(code.width, 30);
    const FieldDisplay lookup = DescribeField(DM()->T_Catalog, QStringLiteral("PriceGroupLookup"));
    EXPECT_EQ(lookup.column, DM()->T_Catalog->lookupColumn(QStringLiteral("PriceGroupLookup")));
}

TEST_F(ChoiceWindowTest, LookupColumnProxyIsAConsistentModel)
{
    LookupColumnProxy proxy(QStringLiteral("Twice"), QStringLiteral("Дважды"), 8,
                            [](const QAbstractItemModel &source, int row) -> QVariant {
                                return source.index(row, 0).data().toString().repeated(2);
                            });
    proxy.setSourceModel(DM()->T_Currency);
    // With Fatal mode, the tester aborts at the first inconsistency in the proxy's signals or
    // indexes. Switching the filter on and then off makes the source reset while the tester
    // watches.
    QAbstractItemModelTester tester(&proxy, QAbstractItemModelTester::FailureReportingMode::Fatal);
    DM()->T_Currency->setFilterText(QStringLiteral("\"ID\" > 1"));
    DM()->T_Currency->setFiltered(true);
    DM()->T_Currency->setFiltered(false);
    ASSERT_EQ(proxy.columnCount(), DM()->T_Currency->columnCount() + 1);
    // Row 1 of the source's first column holds EUR, and the lookup function repeats it, giving
    // EUREUR.
    EXPECT_EQ(proxy.index(1, proxy.lookupColumn()).data().toString(), QStringLiteral("EUREUR"));
    EXPECT_EQ(FieldColumn(&proxy, QStringLiteral("Twice")), proxy.lookupColumn());
    EXPECT_EQ(DescribeField(&proxy, QStringLiteral("Twice")).width, 8);
    // The lookup column is computed, so it must not offer an editor.
    EXPECT_FALSE(proxy.flags(proxy.index(0, proxy.lookupColumn())) & Qt::ItemIsEditable);
}

TEST_F(ChoiceWindowTest, ArticleChooserReturnsTheVariantOnTheCurrentRow)
{
    // offered keeps pointers into all and into the snapshot, so both must live until Choose
    // returns.
    const auto snapshot = CatalogSnapshot::load(DM()->T_FrnArt->database());
    const auto all = snapshot->articlesOfElement(QStringLiteral("AX-RUCHKA"));
    std::vector<ArticleVariant> offered;
    for (const char *code : {"AX-RU-WH", "AX-RU-SI", "AX-RU-BR"}) // not in the table's order
        for (const ElementArticleRow &row : all)
            if (row.CatalogID == QLatin1String(code))
                offered.push_back({&row, snapshot.get()});
    // All three codes must be found in the element's articles, or the indexes checked below would
    // be off.
    ASSERT_EQ(offered.size(), 3u);

    QStringList shownCodes;
    QString shownName;
    QString caption;
    WhenModalOpens([&](QDialog *d) {
        caption = d->windowTitle();
        QAbstractItemModel *model = gridOf(d)->model();
        const int codeColumn = FieldColumn(model, QStringLiteral("CatalogID"));
        for (int row = 0; row < model->rowCount(); ++row)
            shownCodes << model->index(row, codeColumn).data().toString();
        shownName = model->index(0, FieldColumn(model, QStringLiteral("CatalogNameLookup"))).data().toString();
        QTest::keyClick(gridOf(d), Qt::Key_Down);
        QTest::keyClick(gridOf(d), Qt::Key_Down); // AX-RU-WH
        QTest::keyClick(gridOf(d), Qt::Key_Escape);
    });
    TGuiArticleChooser chooser;
    // Two Down presses reach row 2, which is AX-RU-WH, or offered[0]. Its index is returned even
    // though Escape closes the window.
    EXPECT_EQ(chooser.Choose(QStringLiteral("Список артикулов"), QStringLiteral("Выберите"), offered), 0);
    EXPECT_EQ(caption, QStringLiteral("Список артикулов"));
    // The grid shows the variants sorted by code, not in the order they were offered. Row 0 is
    // therefore AX-RU-BR, which is offered[2].
    EXPECT_EQ(shownCodes, (QStringList{"AX-RU-BR", "AX-RU-SI", "AX-RU-WH"}));
    EXPECT_EQ(shownName, offered[2].CatalogName());
    EXPECT_FALSE(shownName.isEmpty());
    // The chooser must leave the articles table unfiltered, with an empty filter text.
    EXPECT_FALSE(DM()->T_FrnArt->isFiltered());
    EXPECT_TRUE(DM()->T_FrnArt->filterText().isEmpty());
}

} // namespace

} // namespace zxf::test
