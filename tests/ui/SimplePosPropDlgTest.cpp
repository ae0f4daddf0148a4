/*
 * Exercises the simple position properties dialog, which asks for an object kind, one of eight
 * outline figures and the sizes, then builds the position's sash contours. Each run is driven by
 * real keystrokes sent to the focused control once the dialog is active, so tab order and
 * focus-loss corrections are part of what is tested. The fixture gives the order fixed defaults
 * and one existing position. The expected points are ten times the typed sizes: for example, a
 * width of 700 gives x = 7000.
 */
#include "GuiTestSupport.h"

#include "config/Setup.h"
#include "engine/Construction.h"
#include "orders/Order.h"
#include "ui/common/NumEdit.h"
#include "ui/orders/SimplePosPropDlg.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace zxf::test {

namespace {

struct Point
{
    int x;
    int y;
    friend bool operator==(const Point &, const Point &) = default;
};

// Reduces a sash to its corner coordinates in order, so that whole contours can be compared with
// one EXPECT_EQ.
std::vector<Point> PointsOf(const TzxfFlugel &sash)
{
    std::vector<Point> points;
    for (const auto &point : sash.Points)
        points.push_back({point->X, point->Y});
    return points;
}

// Google Test finds this through argument lookup, so a failing comparison prints points as (x, y)
// instead of raw bytes.
void PrintTo(const Point &p, std::ostream *os)
{
    *os << "(" << p.x << ", " << p.y << ")";
}

class SimplePosPropDlgTest : public ::testing::Test
{
protected:
    DemoInstallation demo;
    TzxfOrder order;
    TzxfConstruction *position = nullptr;

    // The order values set here are what the figure test expects the new position to inherit. The
    // one added position makes the next proposed number 002. Clearing the boxes drops any shown
    // while the demo was opening.
    void SetUp() override
    {
        demo.open();
        zxf::Setup().DefFurnSysGroup = 0;
        order.ProfSys = QStringLiteral("PV58");
        order.FurnSys = QStringLiteral("1101");
        order.FurnColor = QStringLiteral("WH");
        order.Falz = 101;
        order.Dorn = 201;
        order.StulpType = 301;
        order.OpenType = 401;
        position = order.AddPosition();
        TakeBoxTexts();
    }

    static QString text(QDialog *dialog, const char *name) { return Child<QLineEdit>(dialog, name)->text(); }
    static bool enabled(QDialog *dialog, const char *name) { return Child<QWidget>(dialog, name)->isEnabled(); }

    // Runs the dialog on the order's position; `steps` drive it and close it.
    bool run(const std::function<void(QDialog *)> &steps)
    {
        // Waits for the dialog to become the active window, because the steps type keys into
        // whatever control has the focus.
        WhenModalIsActive(steps);
        return TSimplePosPropDlg().Execute(order, position);
    }
};

TEST_F(SimplePosPropDlgTest, ProposesTheNextPositionNumberWithAtLeastThreeDigits)
{
    struct Case
    {
        int existing;
        QString proposed;
    };
    // The proposal is the count of existing positions plus one, padded with zeros to three digits:
    // 0 gives 001, 9 gives 010, and 999 gives 1000 with no padding. The fresh construction is
    // never added to the order, so it does not count itself.
    for (const Case &c : {Case{0, "001"}, Case{9, "010"}, Case{999, "1000"}}) {
        TzxfOrder numbered;
        for (int i = 0; i < c.existing; ++i)
            numbered.AddPosition();
        TzxfConstruction fresh(&numbered);
        QString proposed;
        WhenModalOpens([&](QDialog *dialog) {
            proposed = text(dialog, "PosNoEdit");
            dialog->reject();
        });
        EXPECT_FALSE(TSimplePosPropDlg().Execute(numbered, &fresh));
        EXPECT_EQ(proposed, c.proposed) << c.existing;
    }
}

TEST_F(SimplePosPropDlgTest, TheFirmsKindChoosesTheDefaultSizesOnceAndAFigureChangeRenames)
{
    // Group 1 picks the door kind with 900 by 2100 sizes on opening; group 0 below picks the
    // window kind.
    zxf::Setup().DefFurnSysGroup = 1;
    run([&](QDialog *dialog) {
        EXPECT_EQ(Child<QComboBox>(dialog, "ObjTypeCombo")->currentText(), QStringLiteral("Дверь с порогом"));
        EXPECT_EQ(text(dialog, "WidthEdit"), QStringLiteral("900"));
        EXPECT_EQ(text(dialog, "HeightEdit"), QStringLiteral("2100"));
        EXPECT_EQ(text(dialog, "NameEdit"), QStringLiteral("Дверь с порогом: Комплект стандартный"));
        dialog->reject();
    });

    zxf::Setup().DefFurnSysGroup = 0;
    run([&](QDialog *dialog) {
        EXPECT_EQ(text(dialog, "NameEdit"), QStringLiteral("Окно: Комплект стандартный"));
        auto *kind = Child<QComboBox>(dialog, "ObjTypeCombo");
        kind->setFocus();
        // Changing the kind alone keeps the name. Only the figure change three keystrokes later
        // renames the position from the kind and the figure, and resets the sizes, here to 700 by
        // 1400.
        PressKey(Qt::Key_Down); // "Дверь с порогом"
        EXPECT_EQ(kind->currentIndex(), 1);
        EXPECT_EQ(text(dialog, "NameEdit"), QStringLiteral("Окно: Комплект стандартный")) << "the kind alone";
        PressKey(Qt::Key_Tab);
        EXPECT_EQ(FocusedName(), QStringLiteral("FigScroll"));
        PressKey(Qt::Key_Right);
        PressKey(Qt::Key_Right);
        PressKey(Qt::Key_Right); // figure 3
        EXPECT_EQ(text(dialog, "NameEdit"), QStringLiteral("Дверь с порогом: Комплект трапеция"));
        EXPECT_EQ(text(dialog, "WidthEdit"), QStringLiteral("700"));
        EXPECT_EQ(text(dialog, "HeightEdit"), QStringLiteral("1400"));
        EXPECT_EQ(text(dialog, "HXEdit"), QStringLiteral("700"));
        dialog->reject();
    });
}

TEST_F(SimplePosPropDlgTest, StulpPairSizesFollowEachOther)
{
    const bool built = run([&](QDialog *dialog) {
        EXPECT_EQ(FocusedName(), QStringLiteral("FigScroll"));
        // Typing a digit on the figure scroller selects that figure. Figure 1 enables both split
        // edits and disables the radius edit.
        TypeKeys(QStringLiteral("1"));
        EXPECT_TRUE(enabled(dialog, "HXEdit") && enabled(dialog, "HYEdit") && !enabled(dialog, "RadiusEdit"));
        PressKey(Qt::Key_Tab);
        EXPECT_EQ(FocusedName(), QStringLiteral("WidthEdit"));
        TypeKeys(QStringLiteral("1500"));
        EXPECT_EQ(text(dialog, "HXEdit"), QStringLiteral("750"));
        EXPECT_EQ(text(dialog, "HYEdit"), QStringLiteral("350")) << "a change of B leaves Y alone";
        PressKey(Qt::Key_Tab);
        PressKey(Qt::Key_Tab);
        EXPECT_EQ(FocusedName(), QStringLiteral("HXEdit"));
        TypeKeys(QStringLiteral("600"));
        // Editing X sets Y to the width minus X: 1500 - 600 = 900.
        EXPECT_EQ(text(dialog, "HYEdit"), QStringLiteral("900"));
        PressKey(Qt::Key_Tab);
        // Typing in Y only updates X while the value is below the width. So 9000 is ignored, 900
        // keeps X at 600, and 90 sets X to 1410.
        PressKey(Qt::Key_End);
        TypeKeys(QStringLiteral("0")); // 9000, not below B
        EXPECT_EQ(text(dialog, "HXEdit"), QStringLiteral("600"));
        PressKey(Qt::Key_Backspace);
        EXPECT_EQ(text(dialog, "HXEdit"), QStringLiteral("600")) << "900 = 1500 - 600";
        PressKey(Qt::Key_Backspace); // 90
        EXPECT_EQ(text(dialog, "HXEdit"), QStringLiteral("1410"));
        TypeKeys(QStringLiteral("0"));
        PressKey(Qt::Key_Enter);
    });
    ASSERT_TRUE(built);
    // The stored split follows X = 600: the first sash ends and the second starts at 6000, and the
    // second ends at the width of 15000.
    EXPECT_EQ(position->SashLayout, 1);
    EXPECT_EQ(PointsOf(*position->Sash1), (std::vector<Point>{{0, 14000}, {0, 0}, {6000, 0}, {6000, 14000}}));
    EXPECT_EQ(PointsOf(*position->Sash2),
              (std::vector<Point>{{6000, 14000}, {6000, 0}, {15000, 0}, {15000, 14000}}));
}

TEST_F(SimplePosPropDlgTest, ArchRadiusIsAtLeastHalfTheWidthAndTheRiseAtMostHalf)
{
    const bool built = run([&](QDialog *dialog) {
        // Figure 7 is the arch: X is the rise, and the radius edit takes the place of Y. They
        // start at 0 and at half the default width of 700.
        TypeKeys(QStringLiteral("7"));
        EXPECT_TRUE(enabled(dialog, "HXEdit") && !enabled(dialog, "HYEdit") && enabled(dialog, "RadiusEdit"));
        EXPECT_EQ(text(dialog, "HXEdit"), QStringLiteral("0,0"));
        EXPECT_EQ(text(dialog, "RadiusEdit"), QStringLiteral("350,0"));
        PressKey(Qt::Key_Tab);
        TypeKeys(QStringLiteral("1000"));
        EXPECT_EQ(text(dialog, "RadiusEdit"), QStringLiteral("500,0"));
        PressKey(Qt::Key_Tab);
        PressKey(Qt::Key_Tab);
        PressKey(Qt::Key_Tab);
        EXPECT_EQ(FocusedName(), QStringLiteral("RadiusEdit")) << "Y is skipped while disabled";
        // Radius 400 is accepted while typing and is corrected only on leaving the edit. It is
        // raised to half the width, and the rise follows to 500, giving a semicircle.
        TypeKeys(QStringLiteral("400"));
        EXPECT_EQ(text(dialog, "RadiusEdit"), QStringLiteral("400"));
        PressKey(Qt::Key_Backtab); // leaving R raises it
        EXPECT_EQ(FocusedName(), QStringLiteral("HXEdit"));
        EXPECT_EQ(text(dialog, "RadiusEdit"), QStringLiteral("500,0"));
        EXPECT_EQ(text(dialog, "HXEdit"), QStringLiteral("500,0"));
        TypeKeys(QStringLiteral("200"));
        EXPECT_EQ(text(dialog, "RadiusEdit"), QStringLiteral("725,0")) << "(200² + 500²) / (2 · 200)";
        // A rise of 600 is above half the width and is cut back to 500, which again gives the
        // semicircle with radius 500.
        PressKey(Qt::Key_Backspace);
        PressKey(Qt::Key_Backspace);
        PressKey(Qt::Key_Backspace);
        TypeKeys(QStringLiteral("600"));
        EXPECT_EQ(text(dialog, "HXEdit"), QStringLiteral("500,0"));
        EXPECT_EQ(text(dialog, "RadiusEdit"), QStringLiteral("500,0"));
        PressKey(Qt::Key_Return);
    });
    ASSERT_TRUE(built);
    // The arch is side 2 of the first sash, stored with radius 5000, ten times the 500 shown in
    // the edit.
    EXPECT_EQ(PointsOf(*position->Sash1), (std::vector<Point>{{0, 14000}, {0, 5000}, {10000, 5000}, {10000, 14000}}));
    EXPECT_FLOAT_EQ(position->Sash1->Sides[1]->Radius1, 5000);
    EXPECT_TRUE(position->Sash1->Sides[1]->IsSemicircle());
}

TEST_F(SimplePosPropDlgTest, OkBuildsTheContourOfEachFigureWithTheOrdersDefaults)
{
    struct Case
    {
        int figure;
        int layout;
        std::vector<Point> sash1;
        std::vector<Point> sash2;
        float radius; // of side 2 of the first sash
        QString name;
    };
    // Figures 1 and 2 split the width into two sashes and differ only in layout. Figures 3 and 4,
    // and 5 and 6, are mirror pairs of trapezoids and triangles. Only the arch, figure 7, has a
    // radius, half the width.
    const Case cases[] = {
        {0, 2, {{0, 14000}, {0, 0}, {7000, 0}, {7000, 14000}}, {}, 0, "Окно: Комплект стандартный"},
        {1, 1, {{0, 14000}, {0, 0}, {3500, 0}, {3500, 14000}}, {{3500, 14000}, {3500, 0}, {7000, 0}, {7000, 14000}},
         0, "Окно: Комплект штульповый"},
        {2, 0, {{0, 14000}, {0, 0}, {3500, 0}, {3500, 14000}}, {{3500, 14000}, {3500, 0}, {7000, 0}, {7000, 14000}},
         0, "Окно: Комплект штульповый"},
        {3, 2, {{0, 14000}, {0, 7000}, {7000, 0}, {7000, 14000}}, {}, 0, "Окно: Комплект трапеция"},
        {4, 2, {{0, 14000}, {0, 0}, {7000, 7000}, {7000, 14000}}, {}, 0, "Окно: Комплект трапеция"},
        {5, 2, {{0, 14000}, {7000, 0}, {7000, 14000}}, {}, 0, "Окно: Комплект треугольный"},
        {6, 2, {{0, 14000}, {0, 0}, {7000, 14000}}, {}, 0, "Окно: Комплект треугольный"},
        {7, 2, {{0, 14000}, {0, 0}, {7000, 0}, {7000, 14000}}, {}, 3500, "Окно: Комплект арка"},
    };
    for (const Case &c : cases) {
        // Each figure gets a new construction, so no contour from the previous case remains. PosNo
        // is 002 in every case because none of them is added to the order.
        TzxfConstruction fresh(&order);
        position = &fresh;
        ASSERT_TRUE(run([&](QDialog *) {
            TypeKeys(QString::number(c.figure));
            PressKey(Qt::Key_Tab);
            TypeKeys(QStringLiteral("700")); // B unchanged, typed over
            PressKey(Qt::Key_Enter);
        })) << c.figure;
        EXPECT_EQ(fresh.SashLayout, c.layout) << c.figure;
        EXPECT_EQ(PointsOf(*fresh.Sash1), c.sash1) << c.figure;
        EXPECT_EQ(PointsOf(*fresh.Sash2), c.sash2) << c.figure;
        // Triangles have three points and are not checked for a radius.
        if (c.sash1.size() == 4) {
            EXPECT_FLOAT_EQ(fresh.Sash1->Sides[1]->Radius1, c.radius) << c.figure;
        }
        EXPECT_EQ(fresh.Name, c.name);
        EXPECT_EQ(fresh.PosNo, QStringLiteral("002"));
        EXPECT_EQ(fresh.Count, 1);
        EXPECT_EQ(fresh.ObjectType, 0);
        EXPECT_EQ(fresh.FurnSys, QStringLiteral("1101"));
        EXPECT_EQ(fresh.ProfSys, QStringLiteral("PV58"));
        EXPECT_EQ(fresh.FurnColor, QStringLiteral("WH"));
        EXPECT_EQ(fresh.FalzCode, 101);
        EXPECT_EQ(fresh.StulpCode, 301);
        EXPECT_EQ(fresh.OpenTypeCode, 401);
        EXPECT_EQ(fresh.Sash1->DornCode, 201);
    }
}

TEST_F(SimplePosPropDlgTest, CancelAndAFailedBuildLeaveThePositionAsItWas)
{
    position->PosNo = QStringLiteral("A1");
    position->Name = QStringLiteral("Прежняя");
    position->Count = 3;
    // Without a position, Execute must return false; no answer is queued, because no dialog is
    // expected.
    EXPECT_FALSE(TSimplePosPropDlg().Execute(order, nullptr));

    // Cancel after picking a figure must not touch the name or build a contour.
    EXPECT_FALSE(run([&](QDialog *dialog) {
        TypeKeys(QStringLiteral("2"));
        Child<QPushButton>(dialog, "CancelBut")->click();
    }));
    EXPECT_EQ(position->Name, QStringLiteral("Прежняя"));
    EXPECT_TRUE(position->Sash1->Points.empty());

    // Pasted text passes the keystroke filter; reading it fails after the dialog has closed.
    EXPECT_FALSE(run([&](QDialog *dialog) {
        // setText bypasses the keystroke filter, so the bad value reaches the read after OK. The
        // reported error and the unchanged fields show that nothing is written back before every
        // value has been read.
        Child<TNumEdit>(dialog, "HeightEdit")->setText(QStringLiteral("12x"));
        Child<QPushButton>(dialog, "OKBut")->click();
    }));
    EXPECT_EQ(TakeBoxTexts(), QStringList{QStringLiteral("'12x' не является целым числом")});
    EXPECT_EQ(position->PosNo, QStringLiteral("A1"));
    EXPECT_EQ(position->Name, QStringLiteral("Прежняя"));
    EXPECT_EQ(position->Count, 3);
    EXPECT_TRUE(position->Sash1->Points.empty());
}

TEST_F(SimplePosPropDlgTest, EveryFigureHasAPictureOfItsOutline)
{
    // Figure -1 draws no outline and serves as the empty baseline. Each real figure must differ
    // from it, and the mirror pairs, and the rectangle and the arch, must differ from each other.
    const QImage blank = TSimplePosPropDlg::FigurePicture(-1, 86, 1).toImage();
    QList<QImage> pictures;
    for (int figure = 0; figure < 8; ++figure) {
        const QImage picture = TSimplePosPropDlg::FigurePicture(figure, 86, 1).toImage();
        EXPECT_EQ(picture.size(), QSize(86, 86));
        EXPECT_NE(picture, blank) << figure;
        pictures << picture;
    }
    EXPECT_NE(pictures[3], pictures[4]);
    EXPECT_NE(pictures[5], pictures[6]);
    EXPECT_NE(pictures[0], pictures[7]);
}

} // namespace

} // namespace zxf::test
