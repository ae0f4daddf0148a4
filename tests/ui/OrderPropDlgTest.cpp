/*
 * These tests run the order properties dialog modally on the demo installation, driving it with
 * keys and clicks from a callback handed to WhenModalIsActive before TOrderPropDlg::Execute
 * blocks. Each test starts from an order filled with fixed values and a second order filled the
 * same way, which is the reference for "unchanged". After the dialog closes, the tests compare the
 * order, the priceChanged flag Execute writes, the firm defaults in Setup and the message boxes
 * collected by TakeBoxTexts. The cases cover OK and Cancel, which edits count as a price change,
 * in-place rate editing, refusals of OK, the last-number key, and lookup lists narrowed by the
 * fitting system.
 */
#include "GuiTestSupport.h"

#include "catalog/DM.h"
#include "config/InstallConfig.h"
#include "config/Setup.h"
#include "orders/LastOrderNumber.h"
#include "orders/Order.h"
#include "orders/OrderRegistry.h"
#include "ui/common/DesktopFitting.h"
#include "ui/common/LookupField.h"
#include "ui/common/NumEdit.h"
#include "ui/orders/OrderPropDlg.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace zxf::test {

namespace {

// An order as the order window holds it after a first save.
void Fill(TzxfOrder &order)
{
    order.OrderNo = QStringLiteral("0100");
    order.Customer = QStringLiteral("Иванов");
    order.ProfSys = QStringLiteral("PV58");
    order.InnerProfColor = QStringLiteral("WH");
    order.OuterProfColor = QStringLiteral("BR");
    order.FurnSys = QStringLiteral("1101");
    order.FurnColor = QStringLiteral("WH");
    order.Handle = QStringLiteral("AX-RUCH");
    // The four codes 101 to 401 are distinct, so the first test can tell which Setup default each
    // one lands in.
    order.Falz = 101;
    order.Dorn = 201;
    order.StulpType = 301;
    order.OpenType = 401;
    order.Material = 1;
    order.NDSTax = 18;
    // Currency ids 1 to 3 are listed by the dialog in this order; the rate test shows them as the
    // rouble, EUR and USD rows.
    order.Currencies = {{1, 1.0f}, {2, 98.25f}, {3, 90.0f}};
    order.CurrencyID = 1;
    order.Note = {QStringLiteral("первая строка"), QStringLiteral("вторая")};
}

class OrderPropDlgTest : public ::testing::Test
{
protected:
    DemoInstallation demo;
    TzxfOrder order;
    TzxfOrder original; // what the order held before the dialog
    // Output flag of Execute: it is preset in each case and read after the dialog closes.
    bool priceChanged = false;

    void SetUp() override
    {
        // The installation and the catalog are loaded before filling, because the dialog looks up
        // systems, colours and handles in them.
        demo.open();
        LoadDesktopCatalog();
        Fill(order);
        Fill(original);
        // Fill leaves the time stamps and the registration date as constructed, so copying them
        // makes the two orders' bytes comparable whatever the constructor puts there.
        original.TimeStamp1 = order.TimeStamp1;
        original.TimeStamp2 = order.TimeStamp2;
        original.RegDate = order.RegDate;
        // Clears boxes left over from set-up, so each test sees only its own.
        TakeBoxTexts();
    }

    static void click(QDialog *dialog, const char *button) { QTest::mouseClick(Child<QPushButton>(dialog, button), Qt::LeftButton); }
    static void focusPage(QDialog *dialog, const char *page, QWidget *field)
    {
        // The page is shown first, so the field is visible when it takes the focus.
        Child<QTabWidget>(dialog, "PC")->setCurrentWidget(Child<QWidget>(dialog, page));
        field->setFocus();
    }
    static void retype(QDialog *dialog, const char *page, QWidget *field, const QString &text)
    {
        focusPage(dialog, page, field);
        // An editable combo is selected through its line edit, so the typed text replaces the
        // whole value.
        if (auto *combo = qobject_cast<QComboBox *>(field))
            combo->lineEdit()->selectAll();
        else if (auto *edit = qobject_cast<QLineEdit *>(field))
            edit->selectAll();
        // Typing an empty text types nothing, so Delete is pressed to clear the selected value.
        if (text.isEmpty())
            PressKey(Qt::Key_Delete);
        TypeKeys(text);
    }

    bool run(const std::function<void(QDialog *)> &steps)
    {
        // The steps are registered before Execute, since Execute does not return until the dialog
        // has closed.
        WhenModalIsActive(steps);
        return TOrderPropDlg().Execute(order, priceChanged);
    }
    void expectOrderUnchanged() const
    {
        // Comparing the serialised bytes catches a change to any field the order writes; Material
        // is also compared on its own.
        EXPECT_EQ(order.SaveToBytes(), original.SaveToBytes());
        EXPECT_EQ(order.Material, original.Material);
    }
};

TEST_F(OrderPropDlgTest, OkWithoutChangesKeepsTheOrderButTrimsAndSetsTheFirmDefaults)
{
    // The padded customer must come back equal to the original, so OK trims the spaces.
    order.Customer = QStringLiteral("  Иванов ");
    TzxfSetup &setup = zxf::Setup();
    // The firm defaults are cleared first, so every value checked below has to come from the order
    // when OK is pressed.
    setup.DefProfSys = setup.DefFurnSys = setup.DefHandle = QString();
    setup.DefFalzType = setup.DefMaterial = 0;
    setup.NDSTax = 20;
    setup.CurCurrency = 3;

    ASSERT_TRUE(run([&](QDialog *dialog) {
        EXPECT_EQ(FocusedName(), QStringLiteral("OrderNoEdit"));
        // The VAT is shown with a decimal comma and two places.
        EXPECT_EQ(Child<QLineEdit>(dialog, "NDSTaxEdit")->text(), QStringLiteral("18,00"));
        EXPECT_EQ(Child<QComboBox>(dialog, "CurrencyCombo")->currentText(), QStringLiteral("руб."));
        EXPECT_EQ(Child<LookupField>(dialog, "FalzCombo")->key(), QStringLiteral("101"));
        EXPECT_EQ(Child<QLabel>(dialog, "HandleName")->text(), QStringLiteral("Ручка оконная Velmoro"));
        // Return triggers the dialog's default button, which the checks show is OK.
        PressKey(Qt::Key_Return);
    }));
    EXPECT_FALSE(priceChanged);
    expectOrderUnchanged();

    EXPECT_EQ(setup.DefProfSys, QStringLiteral("PV58"));
    EXPECT_EQ(setup.DefInnerProfColor, QStringLiteral("WH"));
    EXPECT_EQ(setup.DefOuterProfColor, QStringLiteral("BR"));
    EXPECT_EQ(setup.DefFurnSys, QStringLiteral("1101"));
    EXPECT_EQ(setup.DefFurnColor, QStringLiteral("WH"));
    EXPECT_EQ(setup.DefHandle, QStringLiteral("AX-RUCH"));
    EXPECT_EQ(setup.DefFalzType, 101);
    EXPECT_EQ(setup.DefDornType, 201);
    EXPECT_EQ(setup.DefStulpFalzType, 301);
    EXPECT_EQ(setup.DefFlugelType, 401);
    EXPECT_EQ(setup.DefMaterial, 1);
    EXPECT_FLOAT_EQ(setup.NDSTax, 18);
    // The firm's currency follows the order's currency 1, although it was set to 3 before the
    // dialog.
    EXPECT_EQ(setup.CurCurrency, 1);
}

TEST_F(OrderPropDlgTest, PriceChangesWithTheVatRateOrTheCurrencyOnly)
{
    struct Case
    {
        const char *name;
        std::function<void(QDialog *)> change;
        bool priceChanged;
        float tax;
        int currency;
    };
    const Case cases[] = {
        {"VAT 18 to 20",
         [](QDialog *d) { retype(d, "TS_5", Child<QWidget>(d, "NDSTaxEdit"), QStringLiteral("20")); }, true, 20, 1},
        {"VAT typed again",
         [](QDialog *d) { retype(d, "TS_5", Child<QWidget>(d, "NDSTaxEdit"), QStringLiteral("18")); }, false, 18, 1},
        {"currency",
         [](QDialog *d) {
             focusPage(d, "TS_5", Child<QWidget>(d, "CurrencyCombo"));
             // Down moves the currency list one entry, from id 1 to id 2.
             PressKey(Qt::Key_Down);
         },
         true, 18, 2},
        {"a rate and the customer",
         [](QDialog *d) {
             retype(d, "TS_1", Child<QWidget>(d, "CustomerEdit"), QStringLiteral("Petrov"));
             // Return opens the rate editor on the current row, the typed 2 replaces the shown
             // rate, and Return commits it. Neither a rate nor the customer counts as a price
             // change.
             focusPage(d, "TS_5", Child<QWidget>(d, "ListView"));
             PressKey(Qt::Key_Return);
             TypeKeys(QStringLiteral("2"));
             PressKey(Qt::Key_Return);
         },
         false, 18, 1},
    };
    for (const Case &c : cases) {
        // The order is refilled because the previous case's OK wrote its changes into it.
        Fill(order);
        // The flag is preset to the opposite of the expected value, so each case shows that
        // Execute writes it.
        priceChanged = !c.priceChanged;
        ASSERT_TRUE(run([&](QDialog *dialog) {
            c.change(dialog);
            click(dialog, "OKBut");
        })) << c.name;
        EXPECT_EQ(priceChanged, c.priceChanged) << c.name;
        EXPECT_FLOAT_EQ(order.NDSTax, c.tax) << c.name;
        EXPECT_EQ(order.CurrencyID, c.currency) << c.name;
    }
}

TEST_F(OrderPropDlgTest, CancelChangesNeitherTheOrderNorTheFirmDefaults)
{
    // The firm's fitting system is set before the dialog opens, and Cancel must leave it as set.
    const QString firmSystem = zxf::Setup().DefFurnSys = QStringLiteral("1201");
    EXPECT_FALSE(run([&](QDialog *dialog) {
        retype(dialog, "TS_1", Child<QWidget>(dialog, "CustomerEdit"), QStringLiteral("Petrov"));
        retype(dialog, "TS_2", Child<LookupField>(dialog, "FurnSysEdit"), QStringLiteral("1201"));
        retype(dialog, "TS_5", Child<QWidget>(dialog, "NDSTaxEdit"), QStringLiteral("20"));
        focusPage(dialog, "TS_5", Child<QWidget>(dialog, "ListView"));
        PressKey(Qt::Key_Return);
        TypeKeys(QStringLiteral("5"));
        PressKey(Qt::Key_Return);
        click(dialog, "ClearBut");
        click(dialog, "CancelBut");
    }));
    // Edits on three pages, a rate and the clear button, followed by Cancel, leave the order's
    // bytes as they were.
    expectOrderUnchanged();
    EXPECT_EQ(zxf::Setup().DefFurnSys, firmSystem);
}

TEST_F(OrderPropDlgTest, RatesAreEditedInPlaceEscapeKeepsARateAndTheCurrentRatesReplaceEdits)
{
    auto rateTexts = [](QDialog *dialog) {
        QStringList texts;
        auto *list = Child<QTreeWidget>(dialog, "ListView");
        for (int row = 0; row < list->topLevelItemCount(); ++row)
            texts << list->topLevelItem(row)->text(0) + QLatin1Char(' ') + list->topLevelItem(row)->text(1);
        return texts;
    };
    ASSERT_TRUE(run([&](QDialog *dialog) {
        EXPECT_EQ(rateTexts(dialog),
                  (QStringList{QStringLiteral("руб. 1,0000"), QStringLiteral("EUR 98,2500"), QStringLiteral("USD 90,0000")}));
        auto *list = Child<QTreeWidget>(dialog, "ListView");
        focusPage(dialog, "TS_5", list);
        PressKey(Qt::Key_Down);
        // Down moves to the EUR row, and Return opens the editor in place, showing the current
        // rate.
        PressKey(Qt::Key_Return);
        auto *editor = Child<TNumEdit>(dialog, "RateEdit");
        EXPECT_TRUE(editor->isVisible());
        EXPECT_EQ(FocusedName(), QStringLiteral("RateEdit"));
        EXPECT_EQ(editor->text(), QStringLiteral("98,2500"));
        // The typed text replaces the shown rate, so 98,2500 becomes 105,5.
        TypeKeys(QStringLiteral("105,5"));
        PressKey(Qt::Key_Return);
        EXPECT_EQ(FocusedName(), QStringLiteral("ListView"));
        EXPECT_FALSE(editor->isVisible());
        EXPECT_TRUE(dialog->isVisible()) << "Enter in the editor does not close the dialog";

        // Return reopens the editor on the same row. Escape then drops the typed 7 and keeps
        // 105,5000.
        PressKey(Qt::Key_Return);
        TypeKeys(QStringLiteral("7"));
        PressKey(Qt::Key_Escape);
        EXPECT_TRUE(dialog->isVisible()) << "Escape in the editor does not close the dialog";
        EXPECT_EQ(rateTexts(dialog)[1], QStringLiteral("EUR 105,5000"));

        PressKey(Qt::Key_Down);
        const QPoint third = list->visualItemRect(list->currentItem()).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, third);
        // A click followed by a double-click on the USD row also opens the editor.
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, third);
        EXPECT_EQ(FocusedName(), QStringLiteral("RateEdit"));
        // The typed 0 is kept when the focus leaves the editor for OK, so USD ends at 0.
        TypeKeys(QStringLiteral("0"));
        click(dialog, "OKBut"); // leaving the editor for the button keeps the rate
    }));
    EXPECT_EQ(order.Currencies, (std::vector<TzxfCurrencyItem>{{1, 1.0f}, {2, 105.5f}, {3, 0.0f}}));

    // With currency 2 the dialog opens on EUR, which the button below must restore.
    order.CurrencyID = 2;
    ASSERT_TRUE(run([&](QDialog *dialog) {
        focusPage(dialog, "TS_5", Child<QWidget>(dialog, "ListView"));
        PressKey(Qt::Key_Return);
        TypeKeys(QStringLiteral("1"));
        PressKey(Qt::Key_Return);
        auto *currency = Child<QComboBox>(dialog, "CurrencyCombo");
        // The currency is switched to the rouble before the rates button, to check that the button
        // sets it back.
        currency->setCurrentIndex(0);
        // The button replaces the edited rates with the current ones; on the demo installation
        // these are 100 and 92.5, as the check shows.
        click(dialog, "CurrencyBut");
        EXPECT_EQ(rateTexts(dialog), (QStringList{QStringLiteral("руб. 1,0000"), QStringLiteral("EUR 100,0000"),
                                                  QStringLiteral("USD 92,5000")}));
        EXPECT_EQ(currency->currentText(), QStringLiteral("EUR")) << "the currency the dialog opened with";
        click(dialog, "OKBut");
    }));
    EXPECT_EQ(order.Currencies, (std::vector<TzxfCurrencyItem>{{1, 1.0f}, {2, 100.0f}, {3, 92.5f}}));
    EXPECT_EQ(order.CurrencyID, 2);
}

TEST_F(OrderPropDlgTest, OkIsRefusedForAMissingOrOtherRegisteredNumberOrACodeThatIsNoNumber)
{
    TzxfOrder registered;
    Fill(registered);
    registered.OrderNo = QStringLiteral("0042");
    registered.ObjectName = registered.Address = registered.Phone = QStringLiteral("-");
    registered.RegDate = DateTime::fromQDate(QDate(2024, 3, 5));
    const QString file = QDir(OrdersDir()).filePath(QStringLiteral("0042.zfo370"));
    // Order 0042 is saved and registered with a fixed date, so the refusal text can be compared
    // word for word.
    ASSERT_TRUE(registered.SaveToFile(file));
    ASSERT_TRUE(OrderRegistry(DM()->T_OrderList->database(), OrderRegistry::Folders::FromConfig())
                    .RegisterOrder(registered, file, QString(), true)) << TakeBoxTexts().join("|").toStdString();

    struct Case
    {
        const char *name;
        std::function<void(QDialog *)> change;
        QString box;
        QString focused;
    };
    const Case cases[] = {
        {"blank number",
         [](QDialog *d) { retype(d, "TS_1", Child<QWidget>(d, "OrderNoEdit"), QStringLiteral("  ")); },
         QStringLiteral("Не указан номер заказа!"), QStringLiteral("OrderNoEdit")},
        {"registered number",
         [](QDialog *d) { retype(d, "TS_1", Child<QWidget>(d, "OrderNoEdit"), QStringLiteral("0042 ")); },
         QStringLiteral("Заказ с номером 0042 был зарегистрирован 05.03.2024!\r\nУкажите другой номер заказа."),
         QStringLiteral("OrderNoEdit")},
        {"rebate code",
         [](QDialog *d) {
             // A rebate code that is not an integer refuses OK. The first page is shown again, so
             // the refusal must bring its own page back to put the focus on FalzCombo.
             retype(d, "TS_2", Child<LookupField>(d, "FalzCombo"), QStringLiteral("1x"));
             Child<QTabWidget>(d, "PC")->setCurrentIndex(0);
         },
         QStringLiteral("'1x' не является целым числом"), QStringLiteral("FalzCombo")},
    };
    for (const Case &c : cases) {
        EXPECT_FALSE(run([&](QDialog *dialog) {
            c.change(dialog);
            click(dialog, "OKBut");
            EXPECT_TRUE(dialog->isVisible()) << c.name;
            // The focus may sit on a control's child, such as a combo's line edit, so the parent's
            // name is accepted too.
            EXPECT_TRUE(FocusedName() == c.focused || QApplication::focusWidget()->parent()->objectName() == c.focused)
                << c.name << " " << FocusedName().toStdString();
            // After the refusal the dialog stays open, and Cancel closes it, so Execute returns
            // false.
            click(dialog, "CancelBut");
        })) << c.name;
        EXPECT_EQ(TakeBoxTexts(), QStringList{c.box}) << c.name;
        expectOrderUnchanged();
    }

    // The number the order opened with stays acceptable although it is registered.
    order.OrderNo = QStringLiteral("0042");
    EXPECT_TRUE(run([&](QDialog *dialog) { click(dialog, "OKBut"); }));
    EXPECT_TRUE(TakeBoxTexts().isEmpty());
}

TEST_F(OrderPropDlgTest, TheNumberFieldsKeyShowsTheLastSavedNumber)
{
    auto shownFor = [&] {
        run([&](QDialog *dialog) {
            // F4 in the number field, which has the focus at start, shows the last saved number.
            PressKey(Qt::Key_F4);
            click(dialog, "CancelBut");
        });
        return TakeBoxTexts();
    };
    // With no number written yet, the box shows question marks.
    EXPECT_EQ(shownFor(), QStringList{QStringLiteral("Номер последнего заказа: ???")});
    LastOrderNumber::Write(OrdersDir(), QStringLiteral("0815"));
    EXPECT_EQ(shownFor(), QStringList{QStringLiteral("Номер последнего заказа: 0815")});
}

TEST_F(OrderPropDlgTest, ListsAreNarrowedByTheChosenSystemAndTheSharedTableStaysWhole)
{
    struct Case
    {
        const char *field;
        QString system;
        QStringList keys;
    };
    const Case cases[] = {
        {"FurnSysEdit", "", {"1101", "1201"}},
        {"ProfSysEdit", "1101", {"DR68", "PV58", "PV70"}},
        {"ProfSysEdit", "", {"DR68", "PD70", "PD76", "PV58", "PV70"}},
        {"FurnColorEdit", "1201", {"BR", "GD", "SI", "WH"}},
        {"HandleEdit", "1101", {"AX-RUCH"}},
        {"HandleEdit", "1201", {"PO-GARN-SET"}},
    };
    // The size of the shared fitting table before the dialogs, to show that narrowing leaves it
    // whole.
    const int complects = DM()->T_FrnComp->rowCount();
    for (const Case &c : cases) {
        run([&](QDialog *dialog) {
            retype(dialog, "TS_2", Child<LookupField>(dialog, "FurnSysEdit"), c.system);
            auto *field = Child<LookupField>(dialog, c.field);
            field->setFocus();
            PressKey(Qt::Key_F4);
            EXPECT_TRUE(field->view()->isVisible()) << c.field;
            QStringList keys;
            for (int row = 0; row < field->model()->rowCount(); ++row)
                keys << field->model()->index(row, 0).data().toString();
            // The keys are sorted, so only the set offered is compared, not its order.
            keys.sort();
            EXPECT_EQ(keys, c.keys) << c.field << " " << c.system.toStdString() << " " << keys.join(",").toStdString();
            // The list is closed before Cancel, so the click reaches the button.
            field->hidePopup();
            click(dialog, "CancelBut");
        });
        // Narrowing must not leave the shared table filtered or shortened after the dialog.
        EXPECT_FALSE(DM()->T_FrnComp->isFiltered());
        EXPECT_EQ(DM()->T_FrnComp->rowCount(), complects);
    }

    // A choice from the list writes its key, and the name beside the field follows.
    ASSERT_TRUE(run([&](QDialog *dialog) {
        auto *field = Child<LookupField>(dialog, "FurnSysEdit");
        focusPage(dialog, "TS_2", field);
        PressKey(Qt::Key_F4);
        // Down moves from the first system, 1101, to 1201, and Return picks it.
        QTest::keyClick(field->view(), Qt::Key_Down);
        QTest::keyClick(field->view(), Qt::Key_Return);
        EXPECT_EQ(field->key(), QStringLiteral("1201"));
        EXPECT_EQ(Child<QLabel>(dialog, "FurnSysName")->text(),
                  QStringLiteral("Velmoro Porta — фурнитура для дверей ПВХ"));
        click(dialog, "OKBut");
    }));
    EXPECT_EQ(order.FurnSys, QStringLiteral("1201"));

    // A system the catalog lacks cannot narrow the handles: the list stays closed.
    run([&](QDialog *dialog) {
        // 9999 is not in the catalog, so F4 on the handles keeps the list closed and shows a
        // single box naming the system.
        retype(dialog, "TS_2", Child<LookupField>(dialog, "FurnSysEdit"), QStringLiteral("9999"));
        auto *handle = Child<LookupField>(dialog, "HandleEdit");
        handle->setFocus();
        PressKey(Qt::Key_F4);
        EXPECT_FALSE(handle->view()->isVisible());
        click(dialog, "CancelBut");
    });
    EXPECT_EQ(TakeBoxTexts(), QStringList{QStringLiteral("В БД отсутствуют данные для системы [9999]!")});
}

} // namespace

} // namespace zxf::test
