/*
 * Tests for TNumEdit: which keys each style, digit limit and decimal count lets through, how the
 * text is normalised when focus leaves, how deleting the separator works, and how values are read,
 * written and refused. makeField builds each field from a Field triple and optional start text.
 * leave stands in for the user tabbing away. Most typing rules run as one parameterised table,
 * where each row records the text right after typing and the text after leaving.
 */
#include "core/Error.h"
#include "ui/common/NumEdit.h"

#include <QApplication>
#include <QFocusEvent>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace zxf::test {

namespace {

// The style, digit limit and decimal count a test field is built with.
struct Field
{
    TNumEdit::NumStyleKind style;
    int digits;
    int decimals;
};

// The text is set last because changing the style replaces the text (see
// ChangingTheStyleEmptiesTheText), so setting it first would lose it.
std::unique_ptr<TNumEdit> makeField(const Field &f, const QString &text = QString())
{
    auto edit = std::make_unique<TNumEdit>();
    edit->setNumStyle(f.style);
    edit->setDigits(f.digits);
    edit->setDecimals(f.decimals);
    edit->setText(text);
    return edit;
}

// Sends a FocusOut event straight to the field, so no window has to be shown or active for the
// field to normalise its text.
void leave(TNumEdit &edit)
{
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(&edit, &out);
}

// Five digits with two decimals; kFloat0 is a float that allows no separator, and kInteger5 is an
// integer capped at five digits.
const Field kFloat2{TNumEdit::nsFloat, 5, 2};
const Field kFloat0{TNumEdit::nsFloat, 5, 0};
const Field kInteger5{TNumEdit::nsInteger, 5, 0};

// Typing into a field: the text it starts with, the caret, the keys, what stays typed and
// what the field shows once the focus has left it.
struct TypingCase
{
    const char *name;
    Field field;
    QString start;
    // A negative caret puts the cursor at the end of the start text (see the test body).
    int caret;
    QString keys;
    // The text right after the keys, before any normalising; left is the text after focus-out.
    QString typed;
    QString left;
};

class NumEditTypingTest : public ::testing::TestWithParam<TypingCase>
{
};

TEST_P(NumEditTypingTest, FiltersKeysAndNormalisesOnLeaving)
{
    const TypingCase &c = GetParam();
    auto edit = makeField(c.field, c.start);
    // For example, MinusOnlyAtTheStart starts from "12" with caret -1, so the caret sits at 2 and
    // the minus is typed after the digits, where it is refused.
    edit->setCursorPosition(c.caret < 0 ? int(c.start.size()) : c.caret);
    // keyClicks sends one key event per character, so the filter judges each character against the
    // text built so far.
    QTest::keyClicks(edit.get(), c.keys);
    EXPECT_EQ(edit->text(), c.typed);
    leave(*edit);
    EXPECT_EQ(edit->text(), c.left);
}

// The case names become the test names, so each name must be unique and a valid identifier.
INSTANTIATE_TEST_SUITE_P(
    Cases, NumEditTypingTest,
    ::testing::Values(
        TypingCase{"WholeNumberGetsTheDecimals", kFloat2, "", 0, "12", "12", "12,00"},
        TypingCase{"LeadingSeparatorGetsAZero", kFloat2, "", 0, ",5", ",5", "0,50"},
        TypingCase{"ThirdDecimalRefused", kFloat2, "", 0, "1,234", "1,23", "1,23"},
        TypingCase{"KeypadPointTypesTheComma", kFloat2, "", 0, "7.5", "7,5", "7,50"},
        TypingCase{"SecondSeparatorRefused", kFloat2, "1,5", 1, ",9", "1,95", "1,95"},
        TypingCase{"SeparatorRefusedWithoutDecimals", kFloat0, "", 0, "3,7", "37", "37"},
        TypingCase{"SeparatorRefusedInIntegers", kInteger5, "", 0, "4,2", "42", "42"},
        TypingCase{"SixthDigitRefused", kInteger5, "", 0, "123456", "12345", "12345"},
        TypingCase{"MinusDoesNotCountAsDigit", kInteger5, "", 0, "-123456", "-12345", "-12345"},
        TypingCase{"MinusOnlyAtTheStart", kInteger5, "12", -1, "-", "12", "12"},
        TypingCase{"LettersRefused", kInteger5, "", 0, "1a2b", "12", "12"},
        TypingCase{"EmptyShowsZero", kInteger5, "", 0, "", "", "0"}),
    [](const auto &info) { return std::string(info.param.name); });

// Selecting the "3" in "12345" and typing 9 replaces it, so the length stays at five and the digit
// is accepted even though the field is full.
TEST(NumEditTest, DigitOverASelectionIsAcceptedAtTheLimit)
{
    auto edit = makeField(kInteger5, QStringLiteral("12345"));
    edit->setSelection(2, 1);
    QTest::keyClicks(edit.get(), QStringLiteral("9"));
    EXPECT_EQ(edit->text(), QStringLiteral("12945"));
}

TEST(NumEditTest, DeletingTheSeparatorTakesTheFraction)
{
    // Caret 3 sits just after the comma of "12,50". Backspace removes the comma together with
    // "50". Delete with the caret at 2, just before the comma, does the same.
    auto backspace = makeField(kFloat2, QStringLiteral("12,50"));
    backspace->setCursorPosition(3);
    QTest::keyClick(backspace.get(), Qt::Key_Backspace);
    EXPECT_EQ(backspace->text(), QStringLiteral("12"));

    auto del = makeField(kFloat2, QStringLiteral("12,50"));
    del->setCursorPosition(2);
    QTest::keyClick(del.get(), Qt::Key_Delete);
    EXPECT_EQ(del->text(), QStringLiteral("12"));

    // Anywhere else Backspace removes one character only.
    auto plain = makeField(kFloat2, QStringLiteral("12,50"));
    plain->setCursorPosition(5);
    QTest::keyClick(plain.get(), Qt::Key_Backspace);
    EXPECT_EQ(plain->text(), QStringLiteral("12,5"));
}

// 12,345 becomes 12,34 rather than 12,35, and 3,7 with no decimals becomes 3. Compare setAsFloat
// below, which rounds.
TEST(NumEditTest, NormalisingCutsWithoutRounding)
{
    auto edit = makeField(kFloat2, QStringLiteral("12,345"));
    edit->Normalize();
    EXPECT_EQ(edit->text(), QStringLiteral("12,34"));
    auto whole = makeField(kFloat0, QStringLiteral("3,7"));
    whole->Normalize();
    EXPECT_EQ(whole->text(), QStringLiteral("3"));
}

TEST(NumEditTest, ReadsAndWritesValues)
{
    struct IntegerRead
    {
        QString text;
        int value;
    };
    // Empty text reads as 0, and halves go to the even neighbour: 2,5 gives 2, 3,5 gives 4 and
    // -2,5 gives -2.
    const IntegerRead reads[] = {{"", 0}, {"2,5", 2}, {"3,5", 4}, {"-7", -7}, {"-2,5", -2}};
    for (const auto &r : reads) {
        auto edit = makeField(kFloat2, r.text);
        EXPECT_EQ(edit->AsInteger(), r.value) << r.text.toStdString();
    }
    auto edit = makeField(kFloat2);
    // 12.346 is rounded to 12,35 on writing, unlike Normalize, which cuts.
    edit->setAsFloat(12.346);
    EXPECT_EQ(edit->text(), QStringLiteral("12,35")) << "a written value is rounded to the field's decimals";
    EXPECT_DOUBLE_EQ(edit->AsFloat(), 12.35);

    // Eight digits and four decimals. Money is written with a point, while the field shows a comma
    // padded to four places.
    auto rate = makeField({TNumEdit::nsFloat, 8, 4});
    rate->setAsCurrency(Money::fromString(QStringLiteral("92.5")));
    EXPECT_EQ(rate->text(), QStringLiteral("92,5000"));
    EXPECT_EQ(rate->AsCurrency(), Money::fromString(QStringLiteral("92.5")));

    auto integer = makeField(kInteger5);
    integer->setAsInteger(2121);
    EXPECT_EQ(integer->AsInteger(), 2121);
}

TEST(NumEditTest, PastedTextThatIsNoNumberRaisesTheConversionError)
{
    // setText skips the key filter, as a paste would, so "12x" reaches the field and only the
    // reads reject it.
    auto edit = makeField(kInteger5, QStringLiteral("12x"));
    EXPECT_THROW(edit->AsInteger(), Error);
    EXPECT_THROW(edit->AsFloat(), Error);
    // 99999999999 is above 2147483647, the largest 32-bit int.
    auto huge = makeField(kFloat2, QStringLiteral("99999999999,5"));
    EXPECT_THROW(huge->AsInteger(), Error) << "outside the 32-bit range";
}

TEST(NumEditTest, ChangingTheStyleEmptiesTheText)
{
    // Switching from integer to float with two decimals drops "42"; the field then shows zero with
    // two decimals.
    auto edit = makeField(kInteger5, QStringLiteral("42"));
    edit->setDecimals(2);
    edit->setNumStyle(TNumEdit::nsFloat);
    EXPECT_EQ(edit->text(), QStringLiteral("0,00"));
}

} // namespace

} // namespace zxf::test
