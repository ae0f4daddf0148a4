/*
 * Tests the report field language: number and date patterns, splitting a field text into its
 * parts, and evaluating those parts against a fake data source. printed() splits a field text and
 * evaluates it with fixed page and line counters. errorOf() turns a thrown Error into its message
 * so failures can be compared as text. Every error message starts with the failing formula,
 * followed by CRLF and the detail.
 */
#include "FakeReportData.h"

#include "core/DateTime.h"
#include "core/DisplayFormat.h"
#include "core/Error.h"
#include "reports/ReportEvaluator.h"
#include "reports/ReportFormat.h"

#include <QDate>
#include <gtest/gtest.h>

using namespace zxf;

namespace {

QString ProgramLocaleGroup() { return ProgramLocale().groupSeparator(); }

// Run access for tests that never place pictures; it refuses every picture.
class NoRun : public ReportRunAccess
{
public:
    bool setPicture(const QString &, const QImage &) override { return false; }
};

// A field's text as a report prints it, with the fake data source's variables.
QString printed(const QString &field, FakeReportData &data)
{
    NoRun run;
    ReportEvaluator evaluator(&data, run);
    // The cases further down expect both PAGE# and PAGE to print 3 and LINE# to print 2 from these
    // counters.
    evaluator.setCounters({3, 7, 2});
    return evaluator.evaluateText(SplitReportText(field), QString());
}

// Returns an empty string when no Error is thrown, so a case that should fail but does not shows
// up as a message mismatch. Other exception types are not caught.
QString errorOf(const std::function<void()> &work)
{
    try {
        work();
    } catch (const Error &error) {
        return error.message();
    }
    return {};
}

} // namespace

TEST(ReportFormats, NumbersFollowThePatternWithDecimalCommaAndBlankThousands)
{
    const QString blank = ProgramLocaleGroup();
    struct Case
    {
        const char *pattern;
        double value;
        QString expected;
    };
    // Halves round away from zero (0.005 gives "0,01", 2.5 with "0" gives "3"). "#" drops a zero
    // integer part, and quoted text is copied as is. Sections split by ';' cover positive,
    // negative and zero values. 0.001 rounds to zero under "0.00", so the third section's dash is
    // printed. An empty pattern prints the value with a decimal comma.
    const Case cases[] = {
        {"#,##0.00", 1234.5, QStringLiteral("1") + blank + QStringLiteral("234,50")},
        {"#,##0.00", 1234567.891, QStringLiteral("1") + blank + QStringLiteral("234") + blank + QStringLiteral("567,89")},
        {"#,##0.00", -1234.5, QStringLiteral("-1") + blank + QStringLiteral("234,50")},
        {"0.00", 0.005, QStringLiteral("0,01")},
        {"0.##", 2.5, QStringLiteral("2,5")},
        {"0.##", 2, QStringLiteral("2")},
        {"#.##", 0.5, QStringLiteral(",5")},
        {"000", 7, QStringLiteral("007")},
        {"0", 2.5, QStringLiteral("3")},
        {"0.00 'руб.'", 3, QStringLiteral("3,00 руб.")},
        {"0.00;(0.00)", -3, QStringLiteral("(3,00)")},
        {"0.00;-0.00;'—'", 0.001, QStringLiteral("—")},
        {"", 12.25, QStringLiteral("12,25")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FormatReportFloat(QString::fromUtf8(c.pattern), c.value), c.expected) << c.pattern << " " << c.value;
}

TEST(ReportFormats, DatesFollowThePatternInRussian)
{
    const double day = DateTime::fromQDateTime(QDateTime(QDate(2026, 3, 5), QTime(14, 7, 9))).days();
    struct Case
    {
        const char *pattern;
        const char *expected;
    };
    // "mm" means month in a date, but minutes right after "hh"; "nn" always means minutes. "mmmm"
    // gives the month name in the genitive.
    const Case cases[] = {
        {"dd.mm.yyyy", "05.03.2026"},
        {"d.m.yy", "5.3.26"},
        {"dd mmmm yyyy 'г.'", "05 марта 2026 г."},
        {"hh:mm:ss", "14:07:09"},
        {"dd.mm.yyyy hh:nn", "05.03.2026 14:07"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FormatReportDateTime(QString::fromUtf8(c.pattern), day), QString::fromUtf8(c.expected)) << c.pattern;
    // a field format applies to dates given as text, as the data source gives them
    EXPECT_EQ(FormatReportValue(ExprValue("05.03.2026"), QStringLiteral("d mmmm yyyy")), QStringLiteral("5 марта 2026"));
    // Text that does not parse as a date passes through unchanged.
    EXPECT_EQ(FormatReportValue(ExprValue("не дата"), QStringLiteral("dd.mm.yyyy")), QStringLiteral("не дата"));
    // Numeric text is formatted as a number; the pattern has no group marker, so no separator
    // appears.
    EXPECT_EQ(FormatReportValue(ExprValue("1234.5"), QStringLiteral("0.00")), QStringLiteral("1234,50"));
}

TEST(ReportExpressions, FieldsPrintTheValuesOfDataVariablesFunctionsAndCounters)
{
    FakeReportData data;
    data.variables.insert(QStringLiteral("_ORDER_NO"), QStringLiteral("123"));
    data.variables.insert(QStringLiteral("_ORDER_DATE"), QDate(2026, 1, 31));
    data.variables.insert(QStringLiteral("_OMS_COST"), 1234.5);
    data.variables.insert(QStringLiteral("_FLAG"), true);
    data.variables.insert(QStringLiteral("_EMPTY"), QVariant());
    // the data source answers first, even for a name the report knows itself
    data.variables.insert(QStringLiteral("TOTALPAGES"), 99);
    struct Case
    {
        const char *field;
        QString expected;
    };
    // A date variable without a pattern prints as dd.mm.yyyy, and a bracketed name may appear
    // inside a field. IF evaluates only the chosen branch, so the untaken 1 / 0 never raises its
    // division error. ROUND(1.25, 1) rounds half away to "1,3", and INT truncates -2.7 to -2. The
    // "_ARGS" case expects an unknown name and a failing division passed as arguments to arrive as
    // empty values. Lower-case names resolve like upper-case ones, and brackets inside a quoted
    // string do not end the field.
    const Case cases[] = {
        {"Заказ № [_ORDER_NO] от [_ORDER_DATE]", QStringLiteral("Заказ № 123 от 31.01.2026")},
        {"[_ORDER_DATE | dd mmmm yyyy]", QStringLiteral("31 января 2026")},
        {"[[_OMS_COST] * 2 | #,##0.00]", QStringLiteral("2") + ProgramLocaleGroup() + QStringLiteral("469,00")},
        {"[_OMS_COST / 4]", QStringLiteral("308,625")},
        {"[FORMATFLOAT('0.0', _OMS_COST)]", QStringLiteral("1234,5")},
        {"[FORMATMONEY(_OMS_COST, 'руб.')]", QStringLiteral("1") + ProgramLocaleGroup() + QStringLiteral("234,50 руб.")},
        {"[FORMATDATETIME('yyyy', [_ORDER_DATE])]", QStringLiteral("2026")},
        {"[IF(_FLAG, 'да', 1 / 0)]", QStringLiteral("да")},
        {"[IF(not _FLAG, 1 / 0, 'нет')]", QStringLiteral("нет")},
        {"[COPY('Заказчик', 1, 5)][POS('к', 'Заказчик')][LENGTH('abc')]", QStringLiteral("Заказ33")},
        {"[UPPERCASE(TRIM('  окно '))]-[LOWERCASE('ДВЕРЬ')]-[TRIMLEFT(' a ')]|[TRIMRIGHT(' a ')]",
         QStringLiteral("ОКНО-дверь-a | a")},
        {"[ROUND(1.25, 1)] [INT(-2.7)] [FRAC(2.25)] [ABS(-3)] [STR(5) + 'x']", QStringLiteral("1,3 -2 0,25 3 5x")},
        {"[_TWICE(_OMS_COST + 0.5)]", QStringLiteral("2470")},
        {"[_ARGS('a' + 'b', unknownName, 1/0, 3)]", QStringLiteral("ab|<empty>|<empty>|3")},
        {"[_EMPTY]!", QStringLiteral("!")},
        {"[PAGE#]/[PAGE] из [TOTALPAGES], строка [LINE#]", QStringLiteral("3/3 из 99, строка 2")},
        {"[_twice(2)] [_order_no]", QStringLiteral("4 123")},
        {"['[в скобках]']", QStringLiteral("[в скобках]")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(printed(QString::fromUtf8(c.field), data), c.expected) << c.field;
}

TEST(ReportExpressions, UnknownNamesAndWrongCallsSayWhatIsWrong)
{
    FakeReportData data;
    struct Case
    {
        const char *field;
        const char *message;
    };
    // An IF condition must be a boolean; the number 1 is refused, not treated as true.
    const Case cases[] = {
        {"[_NO_SUCH]", "Ошибка в формуле [_NO_SUCH]:\r\nНеизвестная переменная [_NO_SUCH]"},
        {"[1 + NOSUCHFUNC(2)]", "Ошибка в формуле [1 + NOSUCHFUNC(2)]:\r\nНеизвестная функция [NOSUCHFUNC]"},
        {"[IF(1, 2, 3)]", "Ошибка в формуле [IF(1, 2, 3)]:\r\nУсловие функции [IF] не является логическим значением"},
        {"[COPY('a')]", "Ошибка в формуле [COPY('a')]:\r\nНеверное число аргументов функции [COPY]"},
        {"[LENGTH('a') / 0]", "Ошибка в формуле [LENGTH('a') / 0]:\r\nДеление на ноль"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(errorOf([&] { printed(QString::fromUtf8(c.field), data); }), QString::fromUtf8(c.message)) << c.field;
}

TEST(ReportExpressions, TextsThatAreNotWellFormedAreRefusedWhenSplit)
{
    struct Case
    {
        const char *text;
        const char *message;
    };
    // These errors come from splitting alone, before any data is read. Field positions are 1-based
    // in the whole text: the '[' at index 7 is reported as 8. Inside a formula, positions count
    // from the formula's own start, so the '(' of COPY is 5. An error inside a function argument
    // names only that argument's formula, "[1 +]".
    const Case cases[] = {
        {"Итого: [SUM([x]", "Не закрыто поле, начатое в позиции 8: [SUM([x]"},
        {"a [] b", "Пустое поле в позиции 3"},
        {"[IF(a, , c)]", "Ошибка в формуле [IF(a, , c)]:\r\nПустой аргумент функции [IF]"},
        {"[COPY('a', 1, 2]", "Ошибка в формуле [COPY('a', 1, 2]:\r\nНе закрыта скобка, открытая в позиции 5"},
        {"[FORMATFLOAT('0', 1 +)]", "Ошибка в формуле [1 +]:\r\nНеожиданный конец формулы"},
    };
    for (const Case &c : cases) {
        const QString message = errorOf([&] { SplitReportText(QString::fromUtf8(c.text)); });
        // Only the text up to the first line feed is compared, so for formula errors just the
        // "Ошибка в формуле [...]:" heading with its CR is checked.
        EXPECT_TRUE(message.startsWith(QString::fromUtf8(c.message).section(u'\n', 0, 0)))
            << c.text << " -> " << message.toStdString();
    }
}
