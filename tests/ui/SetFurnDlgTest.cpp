/*
 * Drives the fitting dialog TSetFurnDlg the way a user would, using keys, mouse clicks and tab
 * changes against the demo catalog, and checks the position it leaves behind. Each test arms a
 * WhenModalOpens callback and then calls Execute. The callback steers the dialog while Execute
 * blocks, and stores what it sees in locals that are asserted after Execute returns. The fixture
 * builds one order with fixed systems and colours, and each test adds positions to it. bytesOf
 * serialises a whole position, so a test can prove that Cancel or a failed OK changed nothing.
 */
#include "GuiTestSupport.h"

#include "catalog/CatalogSnapshot.h"
#include "catalog/CurrencyRates.h"
#include "catalog/PriceContext.h"
#include "config/Setup.h"
#include "core/SpecStream.h"
#include "engine/Construction.h"
#include "orders/Order.h"
#include "ui/common/DesktopFitting.h"
#include "ui/orders/ChoiceCombo.h"
#include "ui/orders/OptionInspector.h"
#include "ui/orders/SetFurnDlg.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace zxf::test {

namespace {

// Shorthand for finding a drop-down list by object name, so the tests can call key() and
// offeredKeys() on it.
TChoiceCombo *combo(QWidget *dialog, const char *name) { return FindControl<TChoiceCombo>(dialog, name); }

// Chooses an entry of a drop-down list from the keyboard: Home, then Down until the key shows.
void chooseByKeys(TChoiceCombo *list, const QString &key)
{
    // Key clicks go to the focused widget, so the list takes focus before Home jumps to its first
    // entry.
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Home);
    // Presses Down at most count()+1 times and stops as soon as the key matches. A missing key
    // therefore cannot loop forever; it only fails the check below.
    for (int i = 0; i <= list->count() && list->key() != key; ++i)
        QTest::keyClick(list, Qt::Key_Down);
    // Adds the list's object name to the failure text, so the message shows which of several lists
    // missed its key.
    EXPECT_EQ(list->key(), key) << list->objectName().toStdString();
}

void clickTab(QWidget *dialog, int page)
{
    // "PC" is the dialog's page control. Clicking the centre of a tab's rectangle switches pages
    // through the tab bar, the same way a user would.
    auto *tabs = FindControl<QTabWidget>(dialog, "PC");
    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(page).center());
}

void click(QWidget *dialog, const char *button)
{
    // Finds the button as QAbstractButton, so the same helper presses push buttons, radio buttons
    // and check boxes.
    QTest::mouseClick(FindControl<QAbstractButton>(dialog, button), Qt::LeftButton);
}

// The computed lines of a sash as "article x quantity side N [length] (set)", in list order.
std::vector<QString> lines(const TzxfFlugel &sash)
{
    // An empty result stands for a sash with no computed composition. That lets tests compare a
    // sash that was never computed without dereferencing null.
    std::vector<QString> result;
    if (!sash.Composition)
        return result;
    // A zero length adds nothing. Any other length becomes " L" with one decimal, so a length of
    // 630 gives "AX-SHT-M x 1 side 4 L630.0 (VA-DK-L)".
    for (const TzxfFurnItem &item : sash.Composition->Items)
        result.push_back(QStringLiteral("%1 x %2 side %3%4 (%5)")
                             .arg(item.Article)
                             .arg(item.Quantity)
                             .arg(item.SideNo)
                             .arg(item.Length == 0 ? QString() : QStringLiteral(" L%1").arg(item.Length, 0, 'f', 1))
                             .arg(item.ComplectID));
    // Sorting makes the comparison independent of the order the engine emits lines in. The
    // expected vectors are sorted too, either written in order or passed through sorted().
    std::sort(result.begin(), result.end());
    return result;
}

std::vector<QString> sorted(std::vector<QString> v)
{
    // Takes the vector by value and sorts that copy, so a braced list of expected lines can be
    // passed straight in.
    std::sort(v.begin(), v.end());
    return v;
}

QByteArray bytesOf(const TzxfConstruction &position)
{
    // Saving the whole position to a stream gives a byte image. Equal images before and after a
    // dialog mean no field changed, including ones the tests never name.
    SpecStream stream;
    position.SaveToStream(stream);
    return stream.data();
}

class SetFurnDlgTest : public ::testing::Test
{
protected:
    // Per-test setup: opens the demo installation, loads the catalog and rates, publishes the
    // price context and fills the order's systems, colours and codes. newPosition and
    // computedWindow copy from these fields.
    void SetUp() override
    {
        demo.open();
        LoadDesktopCatalog();
        CurrencyRates rates;
        LoadCurrencyRates(*CatalogSnapshot::current(), rates);
        PriceContext::setCurrent(PriceContext(1, rates)); // roubles, as an order window publishes them
        order.FurnSys = QStringLiteral("1101");
        order.ProfSys = QStringLiteral("PV58");
        order.FurnColor = QStringLiteral("WH");
        order.Handle = QStringLiteral("AX-RUCH");
        order.InnerProfColor = QStringLiteral("WH");
        order.OuterProfColor = QStringLiteral("WH");
        order.Material = 1;
        order.Falz = 101;
        order.Dorn = 201;
        order.StulpType = 301;
        order.OpenType = 401;
        // Fetching the collected message box texts here empties the store, so each test's later
        // TakeBoxTexts sees only the boxes that test raised.
        TakeBoxTexts();
    }
    // Resets the published price context, so a later test cannot pick up this fixture's rates.
    void TearDown() override { PriceContext::setCurrent(PriceContext()); }

    // A new position of the order as the position dialog leaves it: contour, backset, the
    // order's systems; no fitting yet.
    TzxfConstruction &newPosition(const ShapeRecord &shape, std::uint8_t layout = 2)
    {
        // The position belongs to the order, and the reference stays valid for the test's
        // lifetime. The default layout 2 is the single-sash case used by the MissingMainSet
        // "SingleSash" instance.
        TzxfConstruction &position = *order.AddPosition();
        position.PosNo = QStringLiteral("1");
        position.Count = 1;
        position.SashLayout = layout;
        position.FurnSys = order.FurnSys;
        position.ProfSys = order.ProfSys;
        position.FurnColor = order.FurnColor;
        // SetShape takes the order's Dorn code along with the contour.
        position.SetShape(shape, order.Dorn);
        return position;
    }

    // The tilt-and-turn sash 900 x 1400 computed as the demo catalog's first walk.
    TzxfConstruction &computedWindow()
    {
        // Computes a fitting directly, without the dialog, so tests that open the dialog start
        // from an already computed sash with known lines and cost.
        TzxfConstruction &position = newPosition(ShapeRecord{900, 1400, 0, 0, 0, 0, 0});
        SashFittingChoice choice;
        choice.Complect = QStringLiteral("VA-DK-L");
        choice.Handle = QStringLiteral("AX-RUCH");
        choice.DornCode = 201;
        // These three property codes are what the first test expects the dialog to store for this
        // set, so both ways of computing start from the same options.
        choice.Properties = QStringList{QStringLiteral("0=1011"), QStringLiteral("0=1021"), QStringLiteral("1=1051")};
        DesktopFitting fitting(&order);
        // The second SashFittingChoice is empty, so only the first sash gets a set.
        position.SetFurniture(fitting.context(), QStringLiteral("1101"), QStringLiteral("PV58"), QStringLiteral("WH"),
                              101, 0, 401, 58, 58, choice, SashFittingChoice());
        return position;
    }

    // demo is declared before order, so it is built first and destroyed last.
    DemoInstallation demo;
    TzxfOrder order;
};

// The 22 lines the demo catalog gives for VA-DK-L on a 900 x 1400 sash, already sorted to match
// lines(). The handle lines carry AX-RUCH as their set instead of VA-DK-L.
const std::vector<QString> kTiltAndTurnLines = {
    "AX-BLOK-9 x 1 side 3 (VA-DK-L)",      "AX-GT-1400-15 x 1 side 3 (VA-DK-L)", "AX-MLIFT x 1 side 3 (VA-DK-L)",
    "AX-NKN-WH x 1 side 1 (VA-DK-L)",      "AX-NKO-WH x 1 side 1 (VA-DK-L)",     "AX-NKV-WH x 1 side 1 (VA-DK-L)",
    "AX-NZ-100-L x 1 side 2 (VA-DK-L)",    "AX-ON-12-L x 1 side 1 (VA-DK-L)",    "AX-OPN-20 x 1 side 1 (VA-DK-L)",
    "AX-PN-12-L x 1 side 1 (VA-DK-L)",     "AX-RU-WH x 1 side 0 (AX-RUCH)",      "AX-SHT-M x 1 side 4 L630.0 (VA-DK-L)",
    "AX-SPB-58 x 1 side 3 (VA-DK-L)",      "AX-SPL-58 x 1 side 3 (VA-DK-L)",     "AX-SPS-58 x 1 side 4 (VA-DK-L)",
    "AX-SPS-58 x 2 side 2 (VA-DK-L)",      "AX-SPS-58 x 5 side 3 (VA-DK-L)",     "AX-SPV-58 x 1 side 2 (VA-DK-L)",
    "AX-SZ-9 x 1 side 2 (VA-DK-L)",        "AX-SZ-9 x 1 side 3 (VA-DK-L)",       "AX-UG-9 x 2 side 3 (VA-DK-L)",
    "AX-VINT-M5 x 2 side 0 (AX-RUCH)",
};

TEST_F(SetFurnDlgTest, TiltAndTurnWindowChosenFromTheKeyboardGetsTheDemoList)
{
    TzxfConstruction &position = newPosition(ShapeRecord{900, 1400, 0, 0, 0, 0, 0});
    // Clearing the systems and colour makes the dialog start with empty lists, so all three have
    // to be chosen by keyboard.
    position.FurnSys.clear();
    position.ProfSys.clear();
    position.FurnColor.clear();
    TSetFurnDlg dialog;
    int rows = 0;
    QString total;
    WhenModalOpens([&](QDialog *d) {
        chooseByKeys(combo(d, "FurnSysCombo"), QStringLiteral("1101"));
        chooseByKeys(combo(d, "ProfSysCombo"), QStringLiteral("PV58"));
        chooseByKeys(combo(d, "ColorCombo"), QStringLiteral("WH"));
        chooseByKeys(combo(d, "ComplectCombo"), QStringLiteral("VA-DK-L"));
        // The handle list is never touched: its value comes from the order's Handle field.
        EXPECT_EQ(combo(d, "HandleCombo")->key(), QStringLiteral("AX-RUCH")) << "the order's handle";
        clickTab(d, 2);
        // Page 2 is the article page. Switching to it computes the lines, so the row count and
        // cost panel are read there before OK.
        rows = FindControl<QTreeWidget>(d, "ItemListView")->topLevelItemCount();
        total = FindControl<QLabel>(d, "CostPanel")->text();
        click(d, "OkBut");
    });
    ASSERT_TRUE(dialog.Execute(&position));
    EXPECT_EQ(lines(*position.Sash1), kTiltAndTurnLines);
    EXPECT_EQ(position.Sash1->Composition->Properties,
              (QStringList{QStringLiteral("0=1011"), QStringLiteral("0=1021"), QStringLiteral("1=1051")}));
    // The stored cost prints with a dot, while the cost panel shows the same amount with a comma
    // as its decimal separator.
    EXPECT_EQ(position.Cost.toString(4), QStringLiteral("7721.6600"));
    // Equals the size of kTiltAndTurnLines: one list row for each computed line.
    EXPECT_EQ(rows, 22);
    EXPECT_EQ(total, QStringLiteral("7721,6600"));
    // An empty list proves the whole walk raised no message box.
    EXPECT_EQ(TakeBoxTexts(), QStringList());
}

TEST_F(SetFurnDlgTest, StulpPairGetsBothSashesLists)
{
    // Layout 0 with shape type 2 and two 700 widths is the stulp pair. It is also the pair case in
    // MissingMainSet.
    TzxfConstruction &position = newPosition(ShapeRecord{1400, 1500, 2, 700, 700, 0, 0}, 0);
    TSetFurnDlg dialog;
    WhenModalOpens([&](QDialog *d) {
        auto *left = FindControl<QRadioButton>(d, "LeftFlugelRadio");
        auto *right = FindControl<QRadioButton>(d, "RightFlugelRadio");
        EXPECT_EQ(left->text(), QStringLiteral("Левая створка (Главная)"));
        // The left sash is selected first, and the radios are enabled because the layout has two
        // sashes.
        EXPECT_TRUE(left->isChecked() && left->isEnabled() && !right->isChecked());
        EXPECT_EQ(combo(d, "ComplectCombo")->offeredKeys(), QStringList{QStringLiteral("VA-SHT-AKT-L")});
        chooseByKeys(combo(d, "ComplectCombo"), QStringLiteral("VA-SHT-AKT-L"));
        // Switching to the right sash reloads the set list and handle for that sash, so only the
        // passive right set is offered and the handle is blank.
        click(d, "RightFlugelRadio");
        EXPECT_TRUE(right->isChecked() && !left->isChecked());
        EXPECT_EQ(combo(d, "HandleCombo")->key(), QString()) << "the passive sash has no handle";
        EXPECT_EQ(combo(d, "ComplectCombo")->offeredKeys(), QStringList{QStringLiteral("VA-SHT-PAS-R")});
        chooseByKeys(combo(d, "ComplectCombo"), QStringLiteral("VA-SHT-PAS-R"));
        click(d, "OkBut");
    });
    ASSERT_TRUE(dialog.Execute(&position));
    EXPECT_EQ(lines(*position.Sash1),
              sorted({"AX-BLOK-9 x 1 side 3 (VA-SHT-AKT-L)", "AX-GT-1400-15 x 1 side 3 (VA-SHT-AKT-L)",
                      "AX-NKN-WH x 1 side 1 (VA-SHT-AKT-L)", "AX-NKO-WH x 1 side 1 (VA-SHT-AKT-L)",
                      "AX-NKV-WH x 1 side 1 (VA-SHT-AKT-L)", "AX-NZ-100-L x 1 side 2 (VA-SHT-AKT-L)",
                      "AX-ON-12-L x 1 side 1 (VA-SHT-AKT-L)", "AX-OPN-20 x 1 side 1 (VA-SHT-AKT-L)",
                      "AX-PN-12-L x 1 side 1 (VA-SHT-AKT-L)", "AX-RU-WH x 1 side 0 (AX-RUCH)",
                      "AX-SHT-M x 1 side 4 L430.0 (VA-SHT-AKT-L)", "AX-SPS-58 x 1 side 2 (VA-SHT-AKT-L)",
                      "AX-SPS-58 x 1 side 4 (VA-SHT-AKT-L)", "AX-SPS-58 x 2 side 3 (VA-SHT-AKT-L)",
                      "AX-SPV-58 x 1 side 2 (VA-SHT-AKT-L)", "AX-SZ-9 x 1 side 3 (VA-SHT-AKT-L)",
                      "AX-UG-9 x 2 side 3 (VA-SHT-AKT-L)", "AX-VINT-M5 x 2 side 0 (AX-RUCH)"}));
    // The passive sash has no handle lines; all of its lines carry VA-SHT-PAS-R.
    EXPECT_EQ(lines(*position.Sash2),
              sorted({"AX-NKN-WH x 1 side 3 (VA-SHT-PAS-R)", "AX-NKO-WH x 1 side 3 (VA-SHT-PAS-R)",
                      "AX-NKV-WH x 1 side 3 (VA-SHT-PAS-R)", "AX-OPN-20 x 1 side 3 (VA-SHT-PAS-R)",
                      "AX-PN-12-R x 1 side 3 (VA-SHT-PAS-R)", "AX-PV-12-R x 1 side 3 (VA-SHT-PAS-R)",
                      "AX-SHM-P x 1 side 1 (VA-SHT-PAS-R)", "AX-SHM-TY-M x 1 side 1 L450.0 (VA-SHT-PAS-R)",
                      "AX-SPB-58 x 1 side 1 (VA-SHT-PAS-R)", "AX-SPR-58 x 2 side 1 (VA-SHT-PAS-R)",
                      "AX-SPT-58 x 3 side 1 (VA-SHT-PAS-R)", "AX-ZAGL-SHT x 2 side 1 (VA-SHT-PAS-R)"}));
    // The dialog stores the order's StulpType (301) on the position when it computes a pair.
    EXPECT_EQ(position.StulpCode, 301);
    EXPECT_EQ(position.Cost.toString(4), QStringLiteral("9658.9600"));
}

// A handle with a key has no titan variant: the engine raises the set's own text.
TEST_F(SetFurnDlgTest, FailingComputationRestoresThePositionAndKeepsTheDialogOpen)
{
    // Starts from a computed sash, so the check below compares against a fully fitted position
    // rather than an empty one.
    TzxfConstruction &position = computedWindow();
    const QByteArray before = bytesOf(position);
    TSetFurnDlg dialog;
    bool stayedOpen = false;
    QStringList boxes;
    QByteArray afterFailure;
    WhenModalOpens([&](QDialog *d) {
        chooseByKeys(combo(d, "ColorCombo"), QStringLiteral("TI"));
        // The handle's option editor. One Down press moves it to the keyed handle, which this
        // catalog does not offer in the colour chosen above.
        QComboBox *handleKind = FindControl<TOptionInspector>(d, "DI")->valueEditor(1, 1050);
        handleKind->setFocus();
        QTest::keyClick(handleKind, Qt::Key_Down);
        EXPECT_EQ(handleKind->currentText(), QStringLiteral("Ручка с ключом"));
        click(d, "OkBut");
        // Read right after the failed OK: the dialog is still visible, and the message box text
        // has been collected.
        stayedOpen = d->isVisible();
        boxes = TakeBoxTexts();
        // Taken while the dialog is still open, so this shows the failed computation already left
        // the position as it came.
        afterFailure = bytesOf(position);
        click(d, "CancelBut");
    });
    EXPECT_FALSE(dialog.Execute(&position));
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(boxes, QStringList{QStringLiteral("Ручка с ключом в цвете «Титан» не выпускается. Выберите другой цвет накладок.")});
    // No partial result of the failed computation is left in the position between the failure and
    // Cancel.
    EXPECT_EQ(afterFailure, before);
    EXPECT_EQ(bytesOf(position), before);
}

TEST_F(SetFurnDlgTest, CancelLeavesThePositionAsItCameEvenAfterTheArticlePageComputed)
{
    TzxfConstruction &position = computedWindow();
    const QByteArray before = bytesOf(position);
    TSetFurnDlg dialog;
    QString computedWith;
    WhenModalOpens([&](QDialog *d) {
        // Choosing the right-hand set and then opening the article page computes with that set.
        chooseByKeys(combo(d, "ComplectCombo"), QStringLiteral("VA-DK-R"));
        clickTab(d, 2);
        // The article page writes its result into the live position, which is why Cancel must
        // restore the saved state afterwards.
        computedWith = position.Sash1->Composition->Complect;
        click(d, "CancelBut");
    });
    EXPECT_FALSE(dialog.Execute(&position));
    EXPECT_EQ(computedWith, QStringLiteral("VA-DK-R"));
    // Cancel puts back the byte image taken before the dialog, even though the position held a
    // VA-DK-R composition a moment earlier.
    EXPECT_EQ(bytesOf(position), before);
    // The profile width set up for the next position is 58, the width this position was computed
    // with.
    EXPECT_EQ(zxf::Setup().DefProfWidth, 58.0f) << "the next position starts from this one's profile";
}

int rowOfArticle(const TzxfConstruction &position, const QString &article)
{
    // Returns the first index whose article matches, or -1. The tests use the same index as the
    // row in the article list, so they rely on the list showing Items in order.
    const auto &items = position.Sash1->Composition->Items;
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].Article == article)
            return int(i);
    return -1;
}

void clickRow(QTreeWidget *list, int row)
{
    QTreeWidgetItem *item = list->topLevelItem(row);
    // A failed ASSERT returns from this void helper, so no click is sent to a missing row.
    ASSERT_TRUE(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
}

void typeOver(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    // Selecting everything first makes the typed text replace the field's content instead of
    // adding to it.
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

// The hand-edited lines survive a visit of the first page and OK; so does a position number
// typed after the edit.
TEST_F(SetFurnDlgTest, HandEditedLineIsKeptAndOnlyTheCostComputed)
{
    TzxfConstruction &position = computedWindow();
    const Money costBefore = position.Cost;
    // Fails early if the demo list lacks the lifter, since its row index is used below.
    const int lifter = rowOfArticle(position, QStringLiteral("AX-MLIFT"));
    ASSERT_GE(lifter, 0);
    TSetFurnDlg dialog;
    QString quantityShown;
    WhenModalOpens([&](QDialog *d) {
        clickTab(d, 2);
        auto *list = FindControl<QTreeWidget>(d, "ItemListView");
        clickRow(list, lifter);
        // Armed before the Edit button is pressed, because the line editor opens modally from that
        // click and the callback has to be waiting for it.
        WhenModalOpens([&](QDialog *line) {
            EXPECT_EQ(FindControl<QLineEdit>(line, "ArticleEdit")->text(), QStringLiteral("AX-MLIFT"));
            typeOver(FindControl<QLineEdit>(line, "NumEdit"), QStringLiteral("3"));
            click(line, "OkBut");
        });
        click(d, "EditArticleBut");
        // A hand edit switches recalculation off, so OK only prices the lines and does not compute
        // them again.
        EXPECT_TRUE(FindControl<QCheckBox>(d, "NoRecalcCheck")->isChecked());
        // Visiting the first page and typing a new position number must not throw away the edited
        // line.
        clickTab(d, 0);
        typeOver(FindControl<QLineEdit>(d, "PosNoEdit"), QStringLiteral("7"));
        clickTab(d, 2);
        // Column 5 of the article list shows the quantity.
        quantityShown = list->topLevelItem(lifter)->text(5);
        click(d, "OkBut");
    });
    ASSERT_TRUE(dialog.Execute(&position));
    EXPECT_EQ(quantityShown, QStringLiteral("3"));
    EXPECT_EQ(position.Sash1->Composition->Items[std::size_t(lifter)].Quantity, 3);
    // Raising the lifter from 1 to 3 adds two units, so the cost grows by 2 x 171.0 and nothing
    // else changes.
    EXPECT_EQ(position.Cost.toString(4), (costBefore + Money::fromDouble(2 * 171.0)).toString(4));
    EXPECT_EQ(position.PosNo, QStringLiteral("7"));
}

TEST_F(SetFurnDlgTest, AddedAndDeletedLines)
{
    TzxfConstruction &position = computedWindow();
    const std::size_t lineCount = position.Sash1->Composition->Items.size();
    TSetFurnDlg dialog;
    WhenModalOpens([&](QDialog *d) {
        clickTab(d, 2);
        // Each pass arms the line editor and then presses Add. On the second pass the same article
        // and side exist already, so that line's quantity grows instead of a new line appearing.
        for (int i = 0; i < 2; ++i) { // the second time the same line grows
            WhenModalOpens([&](QDialog *line) {
                typeOver(FindControl<QLineEdit>(line, "ArticleEdit"), QStringLiteral("AX-SZ-9"));
                typeOver(FindControl<QLineEdit>(line, "SideNoEdit"), QStringLiteral("4"));
                click(line, "OkBut");
            });
            click(d, "AddArticleBut");
        }
        // Removing AX-BLOK-9 cancels out the one line added above, so the final count equals the
        // starting count.
        clickRow(FindControl<QTreeWidget>(d, "ItemListView"), rowOfArticle(position, QStringLiteral("AX-BLOK-9")));
        click(d, "DeleteArticleBut");
        click(d, "OkBut");
    });
    ASSERT_TRUE(dialog.Execute(&position));
    const auto &items = position.Sash1->Composition->Items;
    EXPECT_EQ(items.size(), lineCount);
    EXPECT_EQ(rowOfArticle(position, QStringLiteral("AX-BLOK-9")), -1);
    EXPECT_EQ(items.back().Article, QStringLiteral("AX-SZ-9"));
    EXPECT_EQ(items.back().Quantity, 2);
    EXPECT_EQ(items.back().SideNo, 4);
    // A hand-added line has no set ID, and it stays at the end of the list.
    EXPECT_EQ(items.back().ComplectID, QString());
}

struct FitCase
{
    // Used as the generated test name by the suite's name lambda.
    const char *name;
    ShapeRecord shape;
    // The exact set keys expected in the drop-down list, in order. An empty list means no set fits
    // the shape.
    QStringList offered;
};

class ComplectListNarrowing : public SetFurnDlgTest, public ::testing::WithParamInterface<FitCase>
{
};

TEST_P(ComplectListNarrowing, OffersOnlyTheSetsThatFitTheSash)
{
    TzxfConstruction &position = newPosition(GetParam().shape);
    TSetFurnDlg dialog;
    QStringList offered;
    WhenModalOpens([&](QDialog *d) {
        TChoiceCombo *sets = combo(d, "ComplectCombo");
        // Clicking opens the popup, which is when the list is narrowed to the sets that fit.
        // Escape then closes the popup before the dialog is rejected.
        QTest::mouseClick(sets, Qt::LeftButton);
        offered = sets->offeredKeys();
        QTest::keyClick(sets->view(), Qt::Key_Escape);
        d->reject();
    });
    // The result of Execute is ignored, because the dialog is rejected on purpose.
    dialog.Execute(&position);
    EXPECT_EQ(offered, GetParam().offered);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, ComplectListNarrowing,
    ::testing::Values(FitCase{"Rectangle", {900, 1400, 0, 0, 0, 0, 0}, {"VA-DK-L", "VA-DK-R"}},
                      FitCase{"TooSmallForAnySet", {300, 400, 0, 0, 0, 0, 0}, {}},
                      FitCase{"TooHighForAnySet", {900, 2500, 0, 0, 0, 0, 0}, {}},
                      FitCase{"Arch", {900, 1400, 7, 450, 0, 450, 0}, {"VA-ARK-L"}},
                      FitCase{"Trapezoid", {900, 1400, 4, 1000, 0, 0, 0}, {"VA-TRP-L"}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(SetFurnDlgTest, ExplainPageShowsWhyARowWasLeftOut)
{
    TzxfConstruction &position = computedWindow();
    const QByteArray before = bytesOf(position);
    TSetFurnDlg dialog;
    QStringList latch;
    int refusedShown = 0, keptAmongRefused = 0;
    WhenModalOpens([&](QDialog *d) {
        // Page 3 is the explain page. Its rows are read from the list before the refused-only
        // check box is pressed.
        clickTab(d, 3);
        auto *list = FindControl<QTreeWidget>(d, "ExplainListView");
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            if (QTreeWidgetItem *row = list->topLevelItem(i); row->text(2) == QLatin1String("AX-ZASCH"))
                latch = QStringList{row->text(0), row->text(3), row->text(4)};
        // With the check box on, only refused rows are listed. Every row must then show the
        // refused status in column 3.
        click(d, "ExplainRefusedCheck");
        refusedShown = list->topLevelItemCount();
        for (int i = 0; i < refusedShown; ++i)
            keptAmongRefused += list->topLevelItem(i)->text(3) != QStringLiteral("Не взят");
        click(d, "CancelBut");
    });
    dialog.Execute(&position);
    EXPECT_EQ(latch, (QStringList{QStringLiteral("Набор VA-DK-L"), QStringLiteral("Не взят"),
                                  QStringLiteral("Не взят: высота створки — 140 см, а строка требует не менее 171 см")}));
    EXPECT_GT(refusedShown, 0);
    EXPECT_EQ(keptAmongRefused, 0);
    // The explain page computes on a copy, so the position's bytes are untouched.
    EXPECT_EQ(bytesOf(position), before) << "explaining computes on a copy";
}

TEST_F(SetFurnDlgTest, OptionsArePresetToTheDefaultsAndAChoiceIsStored)
{
    TzxfConstruction &position = computedWindow();
    TSetFurnDlg dialog;
    QStringList preset;
    WhenModalOpens([&](QDialog *d) {
        auto *options = FindControl<TOptionInspector>(d, "DI");
        EXPECT_EQ(options->lines().size(), 3u); // two of the set, one of the handle
        // Reads the preset values of the set's two option groups before anything is changed.
        for (int group : {1010, 1020})
            preset << options->valueEditor(0, group)->currentText();
        QComboBox *ventilation = options->valueEditor(0, 1010);
        ventilation->setFocus();
        // One Down press in the first group changes its stored code from 1011 to 1012, while the
        // other two codes stay the same.
        QTest::keyClick(ventilation, Qt::Key_Down);
        click(d, "OkBut");
    });
    ASSERT_TRUE(dialog.Execute(&position));
    EXPECT_EQ(preset, (QStringList{QStringLiteral("Да"), QStringLiteral("Базовая")}));
    EXPECT_EQ(position.Sash1->Composition->Properties,
              (QStringList{QStringLiteral("0=1012"), QStringLiteral("0=1021"), QStringLiteral("1=1051")}));
    // The article dropped by this option change must vanish from the recomputed lines.
    EXPECT_EQ(rowOfArticle(position, QStringLiteral("AX-SPV-58")), -1) << "no micro-ventilation striker";
}

struct MissingSetCase
{
    const char *name;
    std::uint8_t layout;
    // nullptr means no set is chosen before OK; otherwise the key to pick on the left sash.
    const char *leftSet; // chosen before OK; nullptr: none
    QString message;
};

class MissingMainSet : public SetFurnDlgTest, public ::testing::WithParamInterface<MissingSetCase>
{
};

TEST_P(MissingMainSet, OkShowsWhichOneAndKeepsTheDialogOpen)
{
    const MissingSetCase &c = GetParam();
    // Layout 2 gets the single rectangle; any other layout gets the stulp pair contour.
    TzxfConstruction &position = newPosition(c.layout == 2 ? ShapeRecord{900, 1400, 0, 0, 0, 0, 0}
                                                           : ShapeRecord{1400, 1500, 2, 700, 700, 0, 0},
                                             c.layout);
    TSetFurnDlg dialog;
    bool stayedOpen = false, radiosEnabled = false;
    WhenModalOpens([&](QDialog *d) {
        radiosEnabled = FindControl<QRadioButton>(d, "LeftFlugelRadio")->isEnabled();
        if (c.leftSet)
            chooseByKeys(combo(d, "ComplectCombo"), QString::fromLatin1(c.leftSet));
        click(d, "OkBut");
        stayedOpen = d->isVisible();
        // The dialog is rejected by hand, since the failed OK leaves it open.
        d->reject();
    });
    EXPECT_FALSE(dialog.Execute(&position));
    EXPECT_TRUE(stayedOpen);
    // The sash radios are enabled only for the two-sash layout.
    EXPECT_EQ(radiosEnabled, c.layout != 2);
    EXPECT_EQ(TakeBoxTexts(), QStringList{c.message});
    // No composition was computed, because OK stopped at the missing set.
    EXPECT_FALSE(position.Sash1->Composition);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, MissingMainSet,
    ::testing::Values(MissingSetCase{"SingleSash", 2, nullptr, QStringLiteral("Не указан комплект фурнитуры!")},
                      MissingSetCase{"PairWithoutLeft", 0, nullptr, QStringLiteral("Не указан левый комплект фурнитуры!")},
                      MissingSetCase{"PairWithoutRight", 0, "VA-SHT-AKT-L",
                                     QStringLiteral("Не указан правый комплект фурнитуры!")}),
    [](const auto &info) { return std::string(info.param.name); });

struct HeightCase
{
    const char *name;
    // Written into Setup() before the position is computed.
    bool allowed;       // firm setting "UserDefineHeight"
    bool stored;        // the set holds a height of 800 of its own
    bool clickBox;      // the user checks the box
    bool boxEnabled;
    QString shown;      // in the height field
    // The expected UseUserHandleHeight flag of the computed composition.
    bool usedByEngine;
    int heightToEngine;
};

class UserHandleHeight : public SetFurnDlgTest, public ::testing::WithParamInterface<HeightCase>
{
};

TEST_P(UserHandleHeight, FollowsTheFirmSettingAndKeepsAStoredHeight)
{
    const HeightCase &c = GetParam();
    // Setup() is global state that the dialog reads when it opens, so it is set before computing
    // and opening.
    zxf::Setup().UserDefineHeight = c.allowed;
    TzxfConstruction &position = computedWindow();
    // The stored height is set on a composition that is already computed, so the dialog opens with
    // it as the saved state.
    if (c.stored) {
        position.Sash1->Composition->UseUserHandleHeight = true;
        position.Sash1->Composition->UserHandleHeight = 800;
    }
    TSetFurnDlg dialog;
    bool enabled = false;
    QString shown;
    WhenModalOpens([&](QDialog *d) {
        auto *box = FindControl<QCheckBox>(d, "UserDefineHeightCheck");
        if (c.clickBox)
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->height() / 2, box->height() / 2));
        enabled = box->isEnabled();
        shown = FindControl<QLineEdit>(d, "UserDefineHeightEdit")->text();
        click(d, "OkBut");
    });
    ASSERT_TRUE(dialog.Execute(&position));
    EXPECT_EQ(enabled, c.boxEnabled);
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(position.Sash1->Composition->UseUserHandleHeight, c.usedByEngine);
    EXPECT_EQ(position.Sash1->Composition->UserHandleHeight, c.heightToEngine);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, UserHandleHeight,
    ::testing::Values(HeightCase{"NotAllowed", false, true, false, false, "0", false, 0},
                      HeightCase{"StoredHeightKept", true, true, false, true, "800", true, 800},
                      HeightCase{"CheckingProposesHalfTheRebate", true, false, true, true, "700", true, 700}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(SetFurnDlgTest, AdditionalSetsAreAddedAndDeleted)
{
    TzxfConstruction &position = computedWindow();
    // An unknown set key checks how the dialog shows a set that is missing from the catalog.
    position.Sash1->Composition->ExtraComplects = QStringList{QStringLiteral("NO-SUCH-SET")};
    TSetFurnDlg dialog;
    QStringList shownAtStart, shownAfter;
    bool markedAtStart = false, markedAtEnd = true;
    auto texts = [](QTreeWidget *list) {
        QStringList t;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            t << list->topLevelItem(i)->text(0) + QLatin1Char(' ') + list->topLevelItem(i)->text(1);
        return t;
    };
    WhenModalOpens([&](QDialog *d) {
        auto *list = FindControl<QTreeWidget>(d, "ComplectListView");
        auto *mark = FindControl<QLabel>(d, "DopCompExistsLab");
        // The label is visible while the sash has extra sets.
        markedAtStart = !mark->isHidden();
        clickTab(d, 1);
        shownAtStart = texts(list);
        // Selects the unknown set's row, so Delete removes it.
        clickRow(list, 0);
        QTest::keyClick(list, Qt::Key_Delete);
        // The set picker opens modally from Insert, so it is armed before the key is sent. Inside,
        // the named node is found, clicked and confirmed with Return on the grid.
        WhenModalOpens([&](QDialog *sets) {
            auto *tree = FindControl<QTreeWidget>(sets, "TreeView");
            const auto nodes = tree->findItems(QStringLiteral("Ручка оконная"), Qt::MatchExactly | Qt::MatchRecursive);
            ASSERT_EQ(nodes.size(), 1);
            tree->scrollToItem(nodes.first());
            QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(nodes.first()).center());
            QTest::keyClick(FindControl<QWidget>(sets, "Grid"), Qt::Key_Return);
        });
        QTest::keyClick(list, Qt::Key_Insert);
        shownAfter = texts(list);
        markedAtEnd = !mark->isHidden();
        click(d, "OkBut");
    });
    ASSERT_TRUE(dialog.Execute(&position));
    EXPECT_TRUE(markedAtStart);
    EXPECT_EQ(shownAtStart, QStringList{QStringLiteral("1. ------ НЕИЗВЕСТНЫЙ КОМПЛЕКТ: ПРОВЕРЬТЕ ДАННЫЕ ------")});
    EXPECT_EQ(shownAfter, QStringList{QStringLiteral("1. Ручка оконная Velmoro")});
    // The label stays visible because one extra set remains after the swap.
    EXPECT_TRUE(markedAtEnd);
    EXPECT_EQ(position.Sash1->Composition->ExtraComplects, QStringList{QStringLiteral("AX-RUCH")});
}

TEST_F(SetFurnDlgTest, OpeningRefusesANullPositionAndAnUnknownSystem)
{
    TzxfConstruction &position = computedWindow();
    position.Sash1->Composition->FurnSys = QStringLiteral("9999");
    // Each Execute gets a fresh dialog. A null position and a composition whose system the catalog
    // lacks each make Execute return false with its own message.
    for (TzxfConstruction *opened : {static_cast<TzxfConstruction *>(nullptr), &position}) {
        TSetFurnDlg dialog;
        EXPECT_FALSE(dialog.Execute(opened));
    }
    // The two message boxes come in the order they were raised, one for each refused opening.
    EXPECT_EQ(TakeBoxTexts(), (QStringList{QStringLiteral("Указатель на текущий объект = nil!"),
                                           QStringLiteral("В БД отсутствуют данные для системы [9999]!")}));
}

// A line typed by hand with an article the catalog lacks: the list stops at it with the
// lookup's message, and OK, which prices the lines, keeps the dialog open until it is gone.
TEST_F(SetFurnDlgTest, UnknownArticleTypedByHandStopsTheListAndOk)
{
    TzxfConstruction &position = computedWindow();
    const int known = int(position.Sash1->Composition->Items.size());
    TSetFurnDlg dialog;
    int rowsShown = 0;
    bool stayedOpen = false;
    QStringList boxes;
    WhenModalOpens([&](QDialog *d) {
        clickTab(d, 2);
        // The line editor is armed before Add, because Add opens it modally.
        WhenModalOpens([&](QDialog *line) {
            typeOver(FindControl<QLineEdit>(line, "ArticleEdit"), QStringLiteral("NO-SUCH"));
            click(line, "OkBut");
        });
        click(d, "AddArticleBut");
        auto *list = FindControl<QTreeWidget>(d, "ItemListView");
        // Equals the known line count: the article list stops at the line with the unknown article
        // instead of showing it.
        rowsShown = list->topLevelItemCount();
        click(d, "OkBut");
        stayedOpen = d->isVisible();
        // Two boxes are collected by now: one from listing the new line and one from OK, which
        // tries to price it.
        boxes = TakeBoxTexts();
        click(d, "CancelBut");
    });
    EXPECT_FALSE(dialog.Execute(&position));
    EXPECT_EQ(rowsShown, known);
    EXPECT_TRUE(stayedOpen);
    const QString missing = QStringLiteral("В каталоге отсутствуют данные для [NO-SUCH]!\r\n(Поиск [Артикул производителя] через [Код])");
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_EQ(boxes.at(0), missing);
    // The second box starts with the same text, but only its prefix is checked here.
    EXPECT_TRUE(boxes.at(1).startsWith(QStringLiteral("В каталоге отсутствуют данные для [NO-SUCH]!"))) << boxes.at(1).toStdString();
    // Cancel brings back the original lines, dropping the hand-added one.
    EXPECT_EQ(int(position.Sash1->Composition->Items.size()), known) << "Cancel put the position back";
}

} // namespace

} // namespace zxf::test
