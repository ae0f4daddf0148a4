/*
 * Tests the formula language of Expression by compiling and evaluating texts against
 * TableResolver, which supplies upper-cased variables and a few functions. Parameterised value
 * cases cover precedence, unary minus, div and mod, comparisons, logic, names and function calls.
 * Parameterised error cases check the full message raised for syntax and evaluation failures, once
 * fresh and once from the cache. Further tests cover resolver errors, short-circuiting, the
 * nesting limit, numeric text, and the bounds and thread use of ExpressionCache.
 */
#include "core/Error.h"
#include "core/Expression.h"
#include "core/ExpressionCache.h"

#include <QHash>
#include <gtest/gtest.h>

#include <atomic>
#include <ostream>
#include <thread>
#include <vector>

namespace zxf {
// gtest calls this to print an ExprValue in failure output as its kind followed by its text. The
// names array is indexed by kind() cast to int.
void PrintTo(const ExprValue &value, std::ostream *out)
{
    static const char *kinds[] = {"number ", "string ", "boolean "};
    *out << kinds[static_cast<int>(value.kind())] << value.toText().toStdString();
}
} // namespace zxf

namespace {

using zxf::ExprValue;
using zxf::Expression;

// Variables keyed by upper-cased name only: a formula reaches them in any letter case only
// when the evaluator upper-cases names as promised.
class TableResolver : public zxf::ExprResolver
{
public:
    // "FН" ends in a Cyrillic letter, so the case "fн" only passes if upper-casing also covers
    // Cyrillic. The name with spaces can only be reached through the bracketed form of a name.
    TableResolver()
    {
        m_variables = {
            {QStringLiteral("H"), ExprValue(1185.0)},
            {QStringLiteral("FALZLUFT"), ExprValue(12.0)},
            {QStringLiteral("FB"), ExprValue(640.0)},
            {QStringLiteral("FН"), ExprValue(1390.0)}, // Cyrillic En, as the sash names it
            {QStringLiteral("NAME"), ExprValue(QStringLiteral("Окно"))},
            {QStringLiteral("NUMTEXT"), ExprValue(QStringLiteral("12.5"))},
            {QStringLiteral("YES"), ExprValue(true)},
            {QStringLiteral("NO"), ExprValue(false)},
            {QStringLiteral("ИМЯ С ПРОБЕЛОМ"), ExprValue(3.0)},
        };
    }

    // An unknown name gives nullopt, which the evaluator reports as an unknown variable naming the
    // text as written in the formula.
    std::optional<ExprValue> variable(const QString &name) override
    {
        const auto found = m_variables.constFind(name);
        if (found == m_variables.constEnd())
            return std::nullopt;
        return found.value();
    }

    // calls is counted before any match, so even a call that returns nullopt or throws is seen by
    // the short-circuit test. A known name with the wrong argument count returns nullopt, just
    // like an unknown name.
    std::optional<ExprValue> function(const QString &name, std::span<const ExprValue> args) override
    {
        ++calls;
        if (name == QLatin1StringView("ZERO") && args.empty())
            return ExprValue(0.0);
        if (name == QLatin1StringView("NEG") && args.size() == 1)
            return ExprValue(-args[0].number());
        // SUM takes any number of arguments, including none, which gives 0.
        if (name == QLatin1StringView("SUM")) {
            double sum = 0;
            for (const ExprValue &arg : args)
                sum += arg.number();
            return ExprValue(sum);
        }
        if (name == QLatin1StringView("JOIN") && args.size() == 3)
            return ExprValue(args[0].toText() + args[1].toText() + args[2].toText());
        if (name == QLatin1StringView("FAIL"))
            throw zxf::Error(QStringLiteral("В каталоге отсутствуют данные для [X]!"));
        return std::nullopt;
    }

    int calls = 0;

private:
    QHash<QString, ExprValue> m_variables;
};

struct ValueCase
{
    const char *formula;
    ExprValue expected;
};

void PrintTo(const ValueCase &c, std::ostream *out)
{
    *out << c.formula;
}

class ExpressionValueTest : public ::testing::TestWithParam<ValueCase>
{
};

// Every formula is checked twice: once compiled directly and once through eval, which goes through
// the shared cache. Both paths must give the same value.
TEST_P(ExpressionValueTest, EvaluatesToExpectedValue)
{
    TableResolver resolver;
    const QString formula = QString::fromUtf8(GetParam().formula);
    EXPECT_EQ(Expression(formula).evaluate(resolver), GetParam().expected);
    EXPECT_EQ(Expression::eval(formula, resolver), GetParam().expected) << "through the cache";
}

// "2 * 3 div 4" is 6 div 4 = 1, so * and div share a level and run left to right. "7 - 2 mod 3" is
// 7 - 2 = 5, so mod binds tighter than -. In the last case (1185 - 24) div 2 is 580, and adding 10
// gives 590.
INSTANTIATE_TEST_SUITE_P(Precedence, ExpressionValueTest, ::testing::Values(
    ValueCase{"1 + 2 * 3", 7},
    ValueCase{"(1 + 2) * 3", 9},
    ValueCase{"10 - 4 - 3", 3},
    ValueCase{"100 / 10 / 5", 2},
    ValueCase{"2 * 3 div 4", 1},
    ValueCase{"7 - 2 mod 3", 5},
    ValueCase{"1.5 + 0.25", 1.75},
    ValueCase{"2 + 3 * 4 - 10 / 5", 12},
    ValueCase{"(H - 2*FalzLuft) div 2 + 10", 590},
    ValueCase{"((((1))))", 1}));

// NumText holds the text "12.5", which is turned into a number before negation.
INSTANTIATE_TEST_SUITE_P(UnaryMinus, ExpressionValueTest, ::testing::Values(
    ValueCase{"-2 * 3", -6},
    ValueCase{"2 * -3", -6},
    ValueCase{"- -2", 2},
    ValueCase{"3 - -2", 5},
    ValueCase{"-(2 + 3)", -5},
    ValueCase{"-H + 1", -1184},
    ValueCase{"+5", 5},
    ValueCase{"-7 div 2", -3},
    ValueCase{"-NumText", -12.5}));

INSTANTIATE_TEST_SUITE_P(DivAndMod, ExpressionValueTest, ::testing::Values(
    ValueCase{"7 div 2", 3},
    ValueCase{"7 mod 3", 1},
    ValueCase{"-7 mod 2", -1},
    ValueCase{"7 mod -2", 1},
    ValueCase{"7.6 div 2", 4},
    ValueCase{"7.4 mod 2", 1},
    ValueCase{"2.5 div 1", 3},
    ValueCase{"-2.5 div 1", -3},
    ValueCase{"H div 2", 592}));

// Texts compare case-sensitively in code page 1251 order. A text that reads as a number compares
// equal to that number, as in '10' = 10. Booleans only compare with booleans.
INSTANTIATE_TEST_SUITE_P(Comparisons, ExpressionValueTest, ::testing::Values(
    ValueCase{"1 < 2", true},
    ValueCase{"2 <= 2", true},
    ValueCase{"3 >= 4", false},
    ValueCase{"3 > 2", true},
    ValueCase{"2 <> 2", false},
    ValueCase{"2 = 2.0", true},
    ValueCase{"1 + 1 = 2", true},
    ValueCase{"'abc' < 'abd'", true},
    ValueCase{"'abc' = 'ABC'", false},
    ValueCase{"'Б' > 'А'", true},
    ValueCase{"'ё' < 'а'", true}, // code page 1251 order, not Unicode order
    ValueCase{"'ab' < 'abc'", true},
    ValueCase{"Name = 'Окно'", true},
    ValueCase{"'10' = 10", true},
    ValueCase{"NumText > 12", true},
    ValueCase{"Yes = Yes", true},
    ValueCase{"Yes <> No", true}));

// not binds looser than comparison, so "not 1 > 2" means not (1 > 2). and binds tighter than or,
// as the two bracketing cases show.
INSTANTIATE_TEST_SUITE_P(Logic, ExpressionValueTest, ::testing::Values(
    ValueCase{"not 1 > 2", true},
    ValueCase{"1 < 2 and 3 < 4", true},
    ValueCase{"1 < 2 and 3 > 4", false},
    ValueCase{"1 > 2 or 3 < 4", true},
    ValueCase{"1 > 2 or 3 > 4", false},
    ValueCase{"1 < 2 or 1 < 2 and 1 > 2", true},
    ValueCase{"(1 < 2 or 1 < 2) and 1 > 2", false},
    ValueCase{"not (1 < 2) or 1 = 1", true},
    ValueCase{"not not Yes", true},
    ValueCase{"NOT No AnD Yes", true},
    ValueCase{"No or not Yes", false}));

// Names and keywords ignore letter case, and a doubled quote stands for one quote inside a text.
// In "H DIV 2 MOD 5", 1185 div 2 = 592, and 592 mod 5 = 2.
INSTANTIATE_TEST_SUITE_P(TextsAndNames, ExpressionValueTest, ::testing::Values(
    ValueCase{"'abc' + 'def'", "abcdef"},
    ValueCase{"'it''s'", "it's"},
    ValueCase{"''", ""},
    ValueCase{"'№ ' + Name", "№ Окно"},
    ValueCase{"h + falzluft", 1197},
    ValueCase{"fB div 10", 64},
    ValueCase{"fн", 1390},
    ValueCase{"[FalzLuft] * 2", 24},
    ValueCase{"[Имя с пробелом] + 1", 4},
    ValueCase{"H DIV 2 MOD 5", 2}));

// Function names reach the resolver upper-cased, and each argument is a full expression.
INSTANTIATE_TEST_SUITE_P(Functions, ExpressionValueTest, ::testing::Values(
    ValueCase{"Zero()", 0},
    ValueCase{"zero( ) + 1", 1},
    ValueCase{"Neg(5)", -5},
    ValueCase{"Sum(1, 2)", 3},
    ValueCase{"SUM(1, 2, 3)", 6},
    ValueCase{"sum(Neg(1), 2 * 3, (4))", 9},
    ValueCase{"Join('a', 1 + 1, 2 > 1)", "a2True"},
    ValueCase{"Sum(H, FalzLuft) - 1", 1196}));

struct ErrorCase
{
    const char *formula;
    const char *detail;
};

void PrintTo(const ErrorCase &c, std::ostream *out)
{
    *out << c.formula;
}

class ExpressionErrorTest : public ::testing::TestWithParam<ErrorCase>
{
};

// Every failure names the formula in the program's frame, whether the text fails to compile
// or to evaluate.
TEST_P(ExpressionErrorTest, RaisesMessageWithFormula)
{
    TableResolver resolver;
    const QString formula = QString::fromUtf8(GetParam().formula);
    // The detail is wrapped with the formula text and a CR LF line break.
    const QString expected = QStringLiteral("Ошибка в формуле [%1]:\r\n%2").arg(formula, QString::fromUtf8(GetParam().detail));
    // The first attempt compiles the formula. The second meets the cached result, failed or
    // compiled, and must raise the same message.
    for (int attempt = 0; attempt < 2; ++attempt) { // the second attempt meets the cached result
        try {
            Expression::evalNumber(formula, resolver);
            FAIL() << "no error";
        } catch (const zxf::Error &error) {
            EXPECT_EQ(error.message(), expected) << "attempt " << attempt;
        }
    }
}

// Positions count characters from 1. In "(1 + 2 3)" the stray 3 is at position 8. An unclosed
// bracket reports where it was opened, not where the text ends.
INSTANTIATE_TEST_SUITE_P(Syntax, ExpressionErrorTest, ::testing::Values(
    ErrorCase{"", "Пустая формула"},
    ErrorCase{"   ", "Пустая формула"},
    ErrorCase{"(1 + 2", "Не закрыта скобка, открытая в позиции 1"},
    ErrorCase{"((H) * 2", "Не закрыта скобка, открытая в позиции 1"},
    ErrorCase{"(1 + 2 3)", "Ожидается \")\" в позиции 8"},
    ErrorCase{"1 + 2)", "Лишняя закрывающая скобка в позиции 6"},
    ErrorCase{"Sum(1, 2", "Не закрыта скобка, открытая в позиции 4"},
    ErrorCase{"Sum(1,)", "Ожидается операнд в позиции 7"},
    ErrorCase{"1 2", "Лишний текст в позиции 3: [2]"},
    ErrorCase{"H FalzLuft", "Лишний текст в позиции 3: [FalzLuft]"},
    ErrorCase{"1 +", "Неожиданный конец формулы: ожидается операнд"},
    ErrorCase{"* 2", "Ожидается операнд в позиции 1"},
    ErrorCase{"1 + div 2", "Ожидается операнд в позиции 5"},
    ErrorCase{"'abc", "Не закрыта строка, начатая в позиции 1"},
    ErrorCase{"1 # 2", "Недопустимый символ [#] в позиции 3"},
    ErrorCase{"1 % 2", "Недопустимый символ [%] в позиции 3"},
    ErrorCase{"[FalzLuft * 2", "Не закрыто имя, начатое в позиции 1"}));

// Here, "5 mod 0.4" fails because 0.4 rounds to 0 before mod. "1 < 2" only fails because
// evalNumber refuses a boolean result.
INSTANTIATE_TEST_SUITE_P(Evaluation, ExpressionErrorTest, ::testing::Values(
    ErrorCase{"Unknown + 1", "Неизвестная переменная [Unknown]"},
    ErrorCase{"Nope(1)", "Неизвестная функция [Nope]"},
    ErrorCase{"1 / 0", "Деление на ноль"},
    ErrorCase{"1 / (H - H)", "Деление на ноль"},
    ErrorCase{"1 div 0", "Деление на ноль"},
    ErrorCase{"5 mod 0.4", "Деление на ноль"},
    ErrorCase{"H * 1000000000000000 div 2", "Слишком большое число для операции [div]"},
    ErrorCase{"'a' - 1", "Значение [a] не является числом"},
    ErrorCase{"Name + 1", "Значение [Окно] не является числом"},
    ErrorCase{"1 and 2", "Недопустимый тип операнда операции [and]: число"},
    ErrorCase{"Yes and 'x'", "Недопустимый тип операнда операции [and]: строка"},
    ErrorCase{"No or 2", "Недопустимый тип операнда операции [or]: число"},
    ErrorCase{"not 'x'", "Недопустимый тип операнда операции [not]: строка"},
    ErrorCase{"(1 < 2) + 1", "Недопустимые типы операндов операции [+]: логическое значение и число"},
    ErrorCase{"Yes = 1", "Недопустимые типы операндов операции [=]: логическое значение и число"},
    ErrorCase{"-Yes", "Недопустимый тип операнда операции [-]: логическое значение"},
    ErrorCase{"1 < 2", "Результат не является числом: [True]"}));

TEST(ExpressionTest, ResolverErrorPassesThroughUnchanged)
{
    TableResolver resolver;
    try {
        Expression::eval(QStringLiteral("Fail() + 1"), resolver);
        FAIL() << "no error";
    } catch (const zxf::Error &error) {
        EXPECT_EQ(error.message(), QStringLiteral("В каталоге отсутствуют данные для [X]!"));
    }
}

// The left operand alone decides each result, so FAIL is never called and calls stays 0.
TEST(ExpressionTest, AndOrSkipTheirRightOperandWhenTheLeftDecides)
{
    TableResolver resolver;
    EXPECT_EQ(Expression::eval(QStringLiteral("1 > 2 and Fail() = 1"), resolver), ExprValue(false));
    EXPECT_EQ(Expression::eval(QStringLiteral("1 < 2 or Fail() = 1"), resolver), ExprValue(true));
    EXPECT_EQ(resolver.calls, 0);
}

// 100000 levels of brackets, unary minus or not must each raise an Error rather than exhaust the
// stack. 200 levels of brackets still evaluate.
TEST(ExpressionTest, NestingTooDeepIsRefusedNotACrash)
{
    TableResolver resolver;
    const QString parens = QString(100000, u'(') + u'1' + QString(100000, u')');
    const QString minuses = QString(100000, u'-') + u'1';
    const QString nots = QStringLiteral("not ").repeated(100000) + QStringLiteral("Yes");
    for (const QString &formula : {parens, minuses, nots})
        EXPECT_THROW(Expression(formula).evaluate(resolver), zxf::Error);
    EXPECT_EQ(Expression(QString(200, u'(') + u'1' + QString(200, u')')).evaluate(resolver), ExprValue(1));
}

// Unlike a boolean, a text result that reads as a number is accepted as the number.
TEST(ExpressionTest, NumberResultAcceptsNumericText)
{
    TableResolver resolver;
    EXPECT_EQ(Expression::evalNumber(QStringLiteral("NumText"), resolver), 12.5);
}

TEST(ExpressionCacheTest, SameTextGivesSameCompiledFormula)
{
    const QString formula = QStringLiteral("FB - 2 * FalzLuft");
    EXPECT_EQ(Expression::compiled(formula), Expression::compiled(formula));
}

// Feeding in MaxEntries + 1 distinct texts overflows the limit once. The size must then stay
// within the limit without the cache emptying.
TEST(ExpressionCacheTest, StaysBoundedByItsLimit)
{
    zxf::ExpressionCache cache;
    for (int i = 0; i <= zxf::ExpressionCache::MaxEntries; ++i)
        cache.get(QString::number(i));
    EXPECT_LE(cache.size(), zxf::ExpressionCache::MaxEntries);
    EXPECT_GT(cache.size(), 0);
}

// Many threads compiling and evaluating the same texts at once all get right results.
TEST(ExpressionCacheTest, ConcurrentUseGivesRightResults)
{
    // Clearing first makes the threads race to compile the same texts into an empty shared cache.
    zxf::ExpressionCache::shared().clear();
    std::atomic<int> wrong = 0;
    std::vector<std::thread> threads;
    // 4 threads each evaluate 40 distinct formulas 200 times.
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&wrong] {
            TableResolver resolver;
            for (int round = 0; round < 200; ++round) {
                for (int n = 0; n < 40; ++n) {
                    const QString formula = QStringLiteral("(H - 2*FalzLuft) div 2 + %1").arg(n);
                    // (1185 - 2 * 12) div 2 = 580, so formula n must give 580 + n.
                    if (Expression::evalNumber(formula, resolver) != 580 + n)
                        ++wrong;
                }
            }
        });
    }
    for (std::thread &thread : threads)
        thread.join();
    EXPECT_EQ(wrong, 0);
}

} // namespace
