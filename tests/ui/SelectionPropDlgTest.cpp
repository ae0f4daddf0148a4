// The selection properties: the fields shown and written back, OK refused without a number,
// Cancel, the rates edited in place and the current rates, the notes cleared.

#include "GuiTestSupport.h"

#include "orders/OrderSelection.h"
#include "ui/common/DesktopFitting.h"
#include "ui/common/NumEdit.h"
#include "ui/selections/SelectionPropDlg.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

namespace zxf::test {

namespace {

// Each field gets a value other than its default, so the test can tell what the dialog shows and
// writes back.
void Fill(TzxfOrderSelection &selection)
{
    selection.SelectionNo = QStringLiteral("В-1");
    selection.Name = QStringLiteral("Неделя 7");
    selection.RegDate = DateTime::fromQDate(QDate(2024, 3, 15));
    selection.NDSTax = 18;
    // Round mode 0 so that choosing the second entry shows up as 1.
    selection.RoundMode = 0;
    // Currencies 1, 2 and 3 appear in the dialog as руб., EUR and USD, in this order.
    selection.Currencies = {{1, 1.0f}, {2, 98.25f}, {3, 90.0f}};
    selection.CurrencyID = 1;
    selection.Note = {QStringLiteral("первая строка"), QStringLiteral("вторая")};
}

class SelectionPropDlgTest : public ::testing::Test
{
protected:
    DemoInstallation demo;
    TzxfOrderSelection selection;

    void SetUp() override
    {
        // The demo installation and its catalog supply the currency names and current rates the
        // dialog uses.
        demo.open();
        LoadDesktopCatalog();
        Fill(selection);
        TakeBoxTexts();
    }

    static void click(QDialog *dialog, const char *button)
    {
        QTest::mouseClick(Child<QPushButton>(dialog, button), Qt::LeftButton);
    }
    // Replaces a field's text: everything is selected only in a QLineEdit, then Delete and the new
    // keys follow.
    static void retype(QWidget *field, const QString &text)
    {
        field->setFocus();
        if (auto *edit = qobject_cast<QLineEdit *>(field))
            edit->selectAll();
        PressKey(Qt::Key_Delete);
        TypeKeys(text);
    }
    // One "name rate" string for each row, taken from columns 1 and 2 of the rate list.
    static QStringList rateTexts(QDialog *dialog)
    {
        QStringList texts;
        auto *list = Child<QTreeWidget>(dialog, "ListView");
        for (int row = 0; row < list->topLevelItemCount(); ++row)
            texts << list->topLevelItem(row)->text(1) + QLatin1Char(' ') + list->topLevelItem(row)->text(2);
        return texts;
    }
    bool run(const std::function<void(QDialog *)> &steps)
    {
        // Execute blocks until the dialog closes, so the steps are queued to run once the modal
        // dialog is up.
        WhenModalIsActive(steps);
        return TSelectionPropDlg().Execute(selection);
    }
};

TEST_F(SelectionPropDlgTest, OkIsRefusedWithoutANumberAndWritesBackTheFieldsTrimmed)
{
    // The dialog opens without a number, so the first OK is refused.
    selection.SelectionNo.clear();
    ASSERT_TRUE(run([](QDialog *dialog) {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Выборка"));
        EXPECT_EQ(Child<QLineEdit>(dialog, "NameEdit")->text(), QStringLiteral("Неделя 7"));
        EXPECT_EQ(Child<QDateEdit>(dialog, "RegDateEdit")->date(), QDate(2024, 3, 15));
        // VAT is shown with a decimal comma and two places: 18 gives "18,00".
        EXPECT_EQ(Child<TNumEdit>(dialog, "NDSTaxEdit")->text(), QStringLiteral("18,00"));
        EXPECT_EQ(Child<QPlainTextEdit>(dialog, "Memo")->toPlainText(), QStringLiteral("первая строка\nвторая"));
        EXPECT_FALSE(Child<QComboBox>(dialog, "PriceGrpNoCombo")->isVisible());
        EXPECT_FALSE(Child<QLabel>(dialog, "PriceGrpNoLabel")->isVisible());
        auto *roundMode = Child<QComboBox>(dialog, "RoundModeCombo");
        EXPECT_EQ(roundMode->itemText(1), QStringLiteral("До мин. торговой величины"));
        EXPECT_EQ(Child<QComboBox>(dialog, "CurrencyCombo")->currentText(), QStringLiteral("руб."));
        EXPECT_EQ(FocusedName(), QStringLiteral("SelectionNoEdit"));

        // Only spaces: the number is trimmed before it is checked, so this counts as no number.
        TypeKeys(QStringLiteral("   "));
        click(dialog, "OKBut");
        EXPECT_EQ(TakeBoxTexts(), QStringList{QStringLiteral("Не указан номер выборки!")});
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(FocusedName(), QStringLiteral("SelectionNoEdit"));

        // Focus is back on the number field, so the text follows the spaces: "   W-7 " is trimmed
        // to "W-7".
        TypeKeys(QStringLiteral("W-7 "));
        retype(Child<QLineEdit>(dialog, "NameEdit"), QStringLiteral(" March "));
        retype(Child<TNumEdit>(dialog, "NDSTaxEdit"), QStringLiteral("20"));
        roundMode->setCurrentIndex(1);
        // Index 1 is the second currency in the list, written back as CurrencyID 2.
        Child<QComboBox>(dialog, "CurrencyCombo")->setCurrentIndex(1);
        Child<QDateEdit>(dialog, "RegDateEdit")->setDate(QDate(2024, 4, 1));
        click(dialog, "OKBut");
    }));
    EXPECT_EQ(selection.SelectionNo, QStringLiteral("W-7"));
    EXPECT_EQ(selection.Name, QStringLiteral("March"));
    EXPECT_FLOAT_EQ(selection.NDSTax, 20);
    EXPECT_EQ(selection.RoundMode, 1);
    EXPECT_EQ(selection.CurrencyID, 2);
    EXPECT_EQ(selection.RegDate.toQDate(), QDate(2024, 4, 1));
    // The notes were not touched, so both lines come back unchanged.
    EXPECT_EQ(selection.Note, (QStringList{QStringLiteral("первая строка"), QStringLiteral("вторая")}));
    // The price group field is hidden, and the group number stays 0.
    EXPECT_EQ(selection.PriceGroupNo, 0);
}

TEST_F(SelectionPropDlgTest, CancelChangesNothingAndClearEmptiesTheNotes)
{
    // The bytes cover every saved field, so one comparison shows Cancel changed nothing.
    const QByteArray before = selection.SaveToBytes();
    EXPECT_FALSE(run([](QDialog *dialog) {
        retype(Child<QLineEdit>(dialog, "SelectionNoEdit"), QStringLiteral("other"));
        Child<QTabWidget>(dialog, "PC")->setCurrentIndex(1);
        click(dialog, "ClearBut");
        click(dialog, "CancelBut");
    }));
    // Cancel drops the cleared notes and the retyped number.
    EXPECT_EQ(selection.SaveToBytes(), before);

    ASSERT_TRUE(run([](QDialog *dialog) {
        Child<QTabWidget>(dialog, "PC")->setCurrentIndex(1);
        click(dialog, "ClearBut");
        EXPECT_TRUE(Child<QPlainTextEdit>(dialog, "Memo")->toPlainText().isEmpty());
        click(dialog, "OKBut");
    }));
    EXPECT_TRUE(selection.Note.isEmpty());
}

TEST_F(SelectionPropDlgTest, RatesAreEditedInPlaceOverTheRateColumnEscapeKeepsARateAndTheCurrentRatesReplaceEdits)
{
    ASSERT_TRUE(run([&](QDialog *dialog) {
        // Rates are shown with four decimal places and a decimal comma.
        EXPECT_EQ(rateTexts(dialog), (QStringList{QStringLiteral("руб. 1,0000"), QStringLiteral("EUR 98,2500"),
                                                  QStringLiteral("USD 90,0000")}));
        auto *list = Child<QTreeWidget>(dialog, "ListView");
        EXPECT_TRUE(list->isHeaderHidden());
        // The first column holds check boxes, which start unchecked.
        EXPECT_EQ(list->topLevelItem(0)->checkState(0), Qt::Unchecked) << "the list shows its check boxes";
        auto *editor = Child<TNumEdit>(dialog, "RateEdit");
        list->setFocus();
        // Down moves the current row from руб. to EUR.
        PressKey(Qt::Key_Down);
        // Escape is tried first, then Return on the same row: Escape must keep 98,25 and Return
        // must store 105,5.
        for (const Qt::Key finish : {Qt::Key_Escape, Qt::Key_Return}) {
            PressKey(Qt::Key_Return);
            ASSERT_EQ(FocusedName(), QStringLiteral("RateEdit"));
            EXPECT_EQ(editor->geometry().left(), list->header()->sectionPosition(2)) << "over the rate column";
            TypeKeys(QStringLiteral("105,5"));
            PressKey(finish);
            EXPECT_FALSE(editor->isVisible());
            EXPECT_TRUE(dialog->isVisible()) << "neither key closes the dialog";
            EXPECT_EQ(rateTexts(dialog)[1],
                      finish == Qt::Key_Escape ? QStringLiteral("EUR 98,2500") : QStringLiteral("EUR 105,5000"));
        }
        click(dialog, "OKBut");
    }));
    // Only the EUR rate changed.
    EXPECT_EQ(selection.Currencies, (std::vector<TzxfCurrencyItem>{{1, 1.0f}, {2, 105.5f}, {3, 90.0f}}));

    // The dialog opens with USD because of this id.
    selection.CurrencyID = 3;
    ASSERT_TRUE(run([&](QDialog *dialog) {
        auto *currency = Child<QComboBox>(dialog, "CurrencyCombo");
        EXPECT_EQ(currency->currentText(), QStringLiteral("USD"));
        currency->setCurrentIndex(0);
        // The current rates replace the edited ones (EUR 100, USD 92,5), and the combo goes back
        // to USD although руб. was chosen.
        click(dialog, "CurrencyBut");
        EXPECT_EQ(rateTexts(dialog), (QStringList{QStringLiteral("руб. 1,0000"), QStringLiteral("EUR 100,0000"),
                                                  QStringLiteral("USD 92,5000")}));
        EXPECT_EQ(currency->currentText(), QStringLiteral("USD")) << "the currency the dialog opened with";
        click(dialog, "OKBut");
    }));
    EXPECT_EQ(selection.Currencies, (std::vector<TzxfCurrencyItem>{{1, 1.0f}, {2, 100.0f}, {3, 92.5f}}));
    // The currency the dialog opened with is kept.
    EXPECT_EQ(selection.CurrencyID, 3);
}

} // namespace

} // namespace zxf::test
