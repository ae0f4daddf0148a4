/*
 * Tests for three order dialogs on the demo installation opened in SetUp: the set list, the
 * article list and the line dialog. Each test installs a WhenModalOpens handler that works the
 * dialog from inside its modal loop and stores what it saw in local variables, which are checked
 * after Execute returns. TableState takes the CatalogTable's filter and sort before and after, so
 * a list dialog must hand its table back as it found it. groupArticles and giveOwnState change the
 * demo data and the table state before a dialog runs.
 */
#include "GuiTestSupport.h"

#include "catalog/DM.h"
#include "ui/orders/ChangeFurnDlg.h"
#include "ui/orders/SelectArticleDlg.h"
#include "ui/orders/SelectComplectDlg.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace zxf::test {

namespace {

QTableView *grid(QDialog *d) { return FindControl<QTableView>(d, "Grid"); }

// Exactly one node may carry the caption at any depth; it is scrolled into view first so the point
// clicked lies inside the viewport. The ASSERT returns from this helper only.
void clickNode(QDialog *d, const QString &caption)
{
    auto *tree = FindControl<QTreeWidget>(d, "TreeView");
    const auto nodes = tree->findItems(caption, Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(nodes.size(), 1) << caption.toStdString();
    tree->scrollToItem(nodes.first());
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(nodes.first()).center());
}

// The ID column is looked up by name, so the key is read whatever the column order; the grid's
// model is cast straight to CatalogTable.
QString keyOnCurrentRow(QDialog *d)
{
    QTableView *view = grid(d);
    auto *table = qobject_cast<CatalogTable *>(view->model());
    return table->index(view->currentIndex().row(), table->columnOf(QStringLiteral("ID"))).data().toString();
}

// The table's own state before a list dialog runs on it, expected back afterwards.
struct TableState
{
    QString filterText;
    bool filtered;
    int sortColumn;
    Qt::SortOrder sortOrder;

    static TableState of(const CatalogTable &t)
    {
        return {t.filterText(), t.isFiltered(), t.viewSortColumn(), t.viewSortOrder()};
    }
    // The defaulted operator compares all four fields member by member.
    friend bool operator==(const TableState &, const TableState &) = default;
};

class SelectListDialogsTest : public ::testing::Test
{
protected:
    // TakeBoxTexts drops the messages collected before the test, so later checks see only the
    // test's own boxes.
    void SetUp() override
    {
        demo.open();
        TakeBoxTexts();
    }

    // Some articles moved into the groups of the fitting tree: two flush bolts, the strikers, one
    // other material.
    void groupArticles()
    {
        // The query runs on the catalog table's own database; select afterwards reloads the table
        // so the tree groups see the moved rows, which the row counts in the article test depend
        // on.
        QSqlQuery query(DM()->T_Catalog->database());
        for (const char *sql : {"UPDATE \"Catalog\" SET \"Group\" = 208 WHERE \"ID\" IN ('AX-ZASCH', 'AX-ZASHCH')",
                                "UPDATE \"Catalog\" SET \"Group\" = 215 WHERE \"ID\" LIKE 'AX-SP%'",
                                "UPDATE \"Catalog\" SET \"Group\" = 1000 WHERE \"ID\" = 'PO-VINT'"})
            ASSERT_TRUE(query.exec(QString::fromLatin1(sql)));
        DM()->T_Catalog->select();
    }

    // A filter that is switched off and an order by name, downwards.
    static void giveOwnState(CatalogTable &table)
    {
        // A filter text that is set but switched off and a descending sort by name differ from
        // what a dialog would leave, so a restore that skipped them would show in TableState.
        table.setFilterText(QStringLiteral("\"Use\" = 0"));
        table.setFiltered(false);
        table.sort(table.columnOf(QStringLiteral("Name")), Qt::DescendingOrder);
    }

    DemoInstallation demo;
};

TEST_F(SelectListDialogsTest, SetListStartsOnAllSetsNarrowsToAGroupAndRestoresTheTable)
{
    CatalogTable &sets = *DM()->T_FrnComp;
    // The state is taken after giveOwnState, so it is the table's own state that must come back.
    giveOwnState(sets);
    const TableState before = TableState::of(sets);
    TSelectComplectDlg dialog;
    int allRows = 0, lockRows = 0;
    bool rootExpanded = false, noneSelected = false;
    QString lock, title;
    // Records that the list opens with the root expanded and no node current, counts all sets,
    // narrows to one node and reads its key; Escape closes without a choice, so Execute returns
    // false.
    WhenModalOpens([&](QDialog *d) {
        auto *tree = FindControl<QTreeWidget>(d, "TreeView");
        rootExpanded = tree->topLevelItem(0)->isExpanded();
        noneSelected = tree->currentItem() == nullptr;
        allRows = grid(d)->model()->rowCount();
        title = d->windowTitle();
        clickNode(d, QStringLiteral("Замок дверной"));
        lockRows = grid(d)->model()->rowCount();
        lock = keyOnCurrentRow(d);
        QTest::keyClick(grid(d), Qt::Key_Escape);
    });
    EXPECT_FALSE(dialog.Execute(sets, QStringLiteral("ID"), QString(), 0, 0, QModelIndex(), {QStringLiteral("Name")}));
    EXPECT_TRUE(rootExpanded);
    EXPECT_TRUE(noneSelected);
    EXPECT_EQ(title, QStringLiteral("Список комплектов"));
    EXPECT_EQ(allRows, 17);
    EXPECT_EQ(lockRows, 1);
    EXPECT_EQ(lock, QStringLiteral("PO-ZAMOK-SET"));
    // The dialog has put the table's filter and sort back as they were.
    EXPECT_EQ(TableState::of(sets), before);
}

TEST_F(SelectListDialogsTest, ArticleListNarrowsByGroupsSearchesAndRestoresTheTable)
{
    groupArticles();
    CatalogTable &articles = *DM()->T_Catalog;
    giveOwnState(articles);
    const TableState before = TableState::of(articles);
    TSelectArticleDlg dialog;
    QStringList filterNames;
    QList<int> rows;
    QString found, searchFieldAfterClick;
    bool gridFocused = false;
    int sortedBy = -1;
    // The first label text is read before any click; clicking the first node again after the
    // others gives back its 26 rows, so each node sets the list anew rather than narrowing the
    // last result.
    WhenModalOpens([&](QDialog *d) {
        auto *filterName = FindControl<QLabel>(d, "FilterName");
        filterNames << filterName->text();
        for (const QString &node : {QStringLiteral("Фурнитура"), QStringLiteral("Шпингалет"),
                                    QStringLiteral("Прочие материалы"), QStringLiteral("Фурнитура")}) {
            clickNode(d, node);
            filterNames << filterName->text();
            rows << grid(d)->model()->rowCount();
        }
        auto *lookup = FindControl<QLineEdit>(d, "LookupEdit");
        lookup->setFocus();
        // Lowercase input finds the uppercase key AX-SPR-58 and makes its row current.
        QTest::keyClicks(lookup, QStringLiteral("ax-spr"));
        found = keyOnCurrentRow(d);
        // Down in the lookup field moves the focus to the grid.
        QTest::keyClick(lookup, Qt::Key_Down);
        gridFocused = d->focusWidget() == grid(d);
        QHeaderView *header = grid(d)->horizontalHeader();
        const int nameColumn = articles.columnOf(QStringLiteral("Name"));
        // A click 5 px into the Name section sorts by name and switches the search field to NAME.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(nameColumn) + 5, header->height() / 2));
        searchFieldAfterClick = FindControl<QComboBox>(d, "SearchFieldCombo")->currentData().toString();
        // The column is recorded only when the sort indicator is on Name.
        sortedBy = header->sortIndicatorSection() == nameColumn ? nameColumn : -1;
        // Return in the grid takes the current row, so Execute returns true and SelectedKey holds
        // that row's key.
        QTest::keyClick(grid(d), Qt::Key_Return);
    });
    EXPECT_TRUE(dialog.Execute(articles, QStringLiteral("ID"), QString(), 0, 0, QModelIndex(),
                               {QStringLiteral("ID"), QStringLiteral("Name")}, QString(), QStringLiteral("ID")));
    EXPECT_EQ(filterNames, (QStringList{QStringLiteral("Отключен"), QStringLiteral("Фурнитура"), QStringLiteral("Шпингалет"),
                                        QStringLiteral("Прочие материалы"), QStringLiteral("Фурнитура")}));
    EXPECT_EQ(rows, (QList<int>{26, 2, 1, 26}));
    EXPECT_EQ(found, QStringLiteral("AX-SPR-58"));
    EXPECT_TRUE(gridFocused);
    EXPECT_EQ(searchFieldAfterClick, QStringLiteral("NAME"));
    EXPECT_GE(sortedBy, 0);
    EXPECT_EQ(dialog.SelectedKey().left(5), QStringLiteral("AX-SP")) << "a striker, first by name";
    EXPECT_EQ(TableState::of(articles), before);
}

TEST_F(SelectListDialogsTest, LineDialogRefusesLettersAndTakesAnArticleFromTheList)
{
    TChangeFurnDlg dialog;
    QString shownLength;
    bool stayedOpen = false;
    QStringList boxes;
    // The handler reads the length shown, then pastes "x": pasting passes the key filter, so OK
    // must refuse it with a box and keep the dialog open. After typing 5, a nested handler is
    // installed before the click on ArticleBut so it catches the article list that click opens;
    // there ax-za and Return pick AX-ZAGL-SHT.
    WhenModalOpens([&](QDialog *d) {
        shownLength = FindControl<QLineEdit>(d, "LenEdit")->text();
        auto *count = FindControl<QLineEdit>(d, "NumEdit");
        QApplication::clipboard()->setText(QStringLiteral("x"));
        count->setFocus();
        count->selectAll();
        QTest::keyClick(count, Qt::Key_V, Qt::ControlModifier); // pasted text passes the key filter
        QTest::mouseClick(FindControl<QPushButton>(d, "OkBut"), Qt::LeftButton);
        stayedOpen = d->isVisible();
        boxes = TakeBoxTexts();
        count->selectAll();
        QTest::keyClicks(count, QStringLiteral("5"));
        WhenModalOpens([&](QDialog *list) {
            QTest::keyClicks(FindControl<QLineEdit>(list, "LookupEdit"), QStringLiteral("ax-za"));
            QTest::keyClick(FindControl<QLineEdit>(list, "LookupEdit"), Qt::Key_Return);
        });
        QTest::mouseClick(FindControl<QToolButton>(d, "ArticleBut"), Qt::LeftButton);
        QTest::mouseClick(FindControl<QPushButton>(d, "OkBut"), Qt::LeftButton);
    });
    // Length 630, the note and side 3 come back as passed in, while the article and the quantity
    // are the ones chosen in the dialog.
    ASSERT_TRUE(dialog.Execute(QStringLiteral("AX-MLIFT"), 3, QStringLiteral("Примечание"), 630, 2));
    EXPECT_EQ(shownLength, QStringLiteral("630"));
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(boxes, QStringList{QStringLiteral("'x' не является целым числом")});
    EXPECT_EQ(dialog.Article(), QStringLiteral("AX-ZAGL-SHT"));
    EXPECT_EQ(dialog.Quantity(), 5);
    EXPECT_EQ(dialog.Length(), 630);
    EXPECT_EQ(dialog.Note(), QStringLiteral("Примечание"));
    EXPECT_EQ(dialog.SideNo(), 3);
}

} // namespace

} // namespace zxf::test
