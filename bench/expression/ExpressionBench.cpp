// Evaluation speed of fitting length formulas. The engine evaluates the same few hundred
// formulas for every element of every sash, so evaluation must stay well above a million a
// second.
#include "core/Expression.h"
#include "core/ExprResolver.h"

#include <QHash>
#include <utility>
#include <vector>
#include <benchmark/benchmark.h>

namespace {

// All names are upper case, while the formulas write FalzLuft and Dorn; since both resolvers
// compare exactly, they find those two only if the expression hands them upper-cased names.
const char *const VariableNames[] = {"H", "B", "FB", "FH", "FFB", "FFH", "FRB", "FRH", "FALZLUFT", "DORN",
                                     "ACHSE", "LUFT", "UEB", "GRIFF", "BAND", "STULP", "FLB", "FLH", "K1", "K2"};

// FALZLUFT is 12 and every other variable 1180, so results are easy to check by hand.
double variableValue(const QString &name)
{
    return name == QLatin1StringView("FALZLUFT") ? 12.0 : 1180.0;
}

// About twenty variables in a hash keyed by the upper-cased name, as a report resolver keeps
// them.
class SashResolver : public zxf::ExprResolver
{
public:
    SashResolver()
    {
        for (const char *name : VariableNames)
            m_values.insert(QString::fromLatin1(name), zxf::ExprValue(variableValue(QString::fromLatin1(name))));
    }

    // An unknown name yields nullopt, leaving the expression to decide what a missing variable
    // means.
    std::optional<zxf::ExprValue> variable(const QString &name) override
    {
        const auto found = m_values.constFind(name);
        if (found == m_values.constEnd())
            return std::nullopt;
        return found.value();
    }

    // Only FL with one numeric argument is known: FL(1) gives 901; any other call yields nullopt.
    std::optional<zxf::ExprValue> function(const QString &name, std::span<const zxf::ExprValue> args) override
    {
        if (name == QLatin1StringView("FL") && args.size() == 1 && args[0].isNumber())
            return zxf::ExprValue(900.0 + args[0].number());
        return std::nullopt;
    }

private:
    QHash<QString, zxf::ExprValue> m_values;
};

// The same twenty variables compared one by one, as a sash with its fixed few names can do.
class ListResolver : public zxf::ExprResolver
{
public:
    ListResolver()
    {
        for (const char *name : VariableNames)
            m_values.emplace_back(QString::fromLatin1(name), variableValue(QString::fromLatin1(name)));
    }

    // A linear scan in declaration order: H matches on the first comparison, FALZLUFT only on the
    // ninth, and an unknown name costs all twenty.
    std::optional<zxf::ExprValue> variable(const QString &name) override
    {
        for (const auto &[known, value] : m_values) {
            if (known == name)
                return zxf::ExprValue(value);
        }
        return std::nullopt;
    }

private:
    // Doubles are kept and wrapped in a new ExprValue on each successful lookup.
    std::vector<std::pair<QString, double>> m_values;
};

// With H = 1180 and FALZLUFT = 12 this is (1180 - 24) div 2 + 10 = 578 + 10 = 588.
const QString LengthFormula = QStringLiteral("(H - 2*FalzLuft) div 2 + 10");

void BM_EvaluateCompiled(benchmark::State &state)
{
    SashResolver resolver;
    // Compiled once outside the loop, so the loop times only evaluation, against the by-text runs
    // below that go through the cache each time.
    const zxf::Expression expression(LengthFormula);
    for (auto _ : state)
        benchmark::DoNotOptimize(expression.evaluateNumber(resolver));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EvaluateCompiled);

void BM_EvaluateCompiledListResolver(benchmark::State &state)
{
    ListResolver resolver;
    const zxf::Expression expression(LengthFormula);
    for (auto _ : state)
        benchmark::DoNotOptimize(expression.evaluateNumber(resolver));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EvaluateCompiledListResolver);

void BM_EvaluateByTextListResolver(benchmark::State &state)
{
    ListResolver resolver;
    for (auto _ : state)
        benchmark::DoNotOptimize(zxf::Expression::evalNumber(LengthFormula, resolver));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EvaluateByTextListResolver);

// What the engine does: look the text up in the shared cache, then evaluate.
void BM_EvaluateByText(benchmark::State &state)
{
    SashResolver resolver;
    for (auto _ : state)
        benchmark::DoNotOptimize(zxf::Expression::evalNumber(LengthFormula, resolver));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EvaluateByText);
// Two threads, each with its own resolver, evaluate the same text, so the run also times the cache
// they share.
BENCHMARK(BM_EvaluateByText)->Threads(2);

void BM_EvaluateWithFunctions(benchmark::State &state)
{
    SashResolver resolver;
    // If mod is the remainder, the result is 901 - 24 + (1180 mod 3 = 1) = 878.
    const QString formula = QStringLiteral("FL(1) - 2 * FalzLuft + (FB mod 3)");
    for (auto _ : state)
        benchmark::DoNotOptimize(zxf::Expression::evalNumber(formula, resolver));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EvaluateWithFunctions);

void BM_EvaluateCondition(benchmark::State &state)
{
    SashResolver resolver;
    // With these values FH > 500 and B <= 2000 both hold.
    const QString formula = QStringLiteral("(FH > 500) and (B <= 2000) or not (Dorn = 0)");
    for (auto _ : state)
        benchmark::DoNotOptimize(zxf::Expression::eval(formula, resolver));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EvaluateCondition);

void BM_Compile(benchmark::State &state)
{
    // Each iteration parses the text into a new expression and destroys it, the cost evaluation by
    // text avoids on a cache hit.
    for (auto _ : state)
        benchmark::DoNotOptimize(zxf::Expression(LengthFormula));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Compile);

} // namespace

// The standard Google Benchmark main; no Qt application object is created for this program.
BENCHMARK_MAIN();
