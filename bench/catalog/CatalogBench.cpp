// Reading a large vendor catalog into the in-memory catalog, and the lookups the fitting
// engine makes in its inner loops. The catalog is generated once per run into a temporary
// folder (or taken from ZXF_BENCH_CATALOG, a catalog file written by zxf-synthetic-catalog).
#include "SyntheticCatalog.h"

#include "catalog/CatalogLookups.h"
#include "catalog/CatalogSnapshot.h"
#include "catalog/NamedDatabase.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>

using namespace zxf;

namespace {

// Connection name for the read-only catalog opened once by bench(); it differs from the
// "synthetic-catalog" name the writer uses, and the writer closes its own connection before this
// one is added.
const QString kConnection = QStringLiteral("catalog-bench");
// Number of codes drawn for each kind of row; every benchmark below cycles through them with i %
// kProbes, and BM_ArticleByCode's larger argument uses all of them.
constexpr int kProbes = 4096;

// Holds the one catalog all benchmarks in this file share; dir is declared first, so it is
// destroyed last, after the database handle and the snapshot.
struct BenchCatalog
{
    QTemporaryDir dir;
    QSqlDatabase db;
    std::shared_ptr<const CatalogSnapshot> snapshot;
    std::vector<QString> articleIds;
    std::vector<QString> setIds;
    std::vector<QString> elementIds;
};

BenchCatalog &bench()
{
    // A function-local static is built on the first call only, and each benchmark calls bench()
    // before its timed loop, so writing and loading the catalog is never timed.
    static BenchCatalog b = [] {
        BenchCatalog c;
        // zxf-synthetic-catalog also writes with default Sizes, so the probe codes drawn below
        // name rows that exist in either the generated or the supplied file.
        const SyntheticCatalog::Sizes sizes;
        QString path = qEnvironmentVariable("ZXF_BENCH_CATALOG");
        if (path.isEmpty()) {
            path = c.dir.filePath(QStringLiteral("ZOVA_Catalog.sqlite"));
            QElapsedTimer timer;
            timer.start();
            SyntheticCatalog(sizes).write(path);
            std::fprintf(stderr, "synthetic catalog written in %.1f s\n", timer.elapsed() / 1000.0);
        }
        c.db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kConnection);
        c.db.setDatabaseName(path);
        c.db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (!c.db.open())
            std::abort();
        c.snapshot = CatalogSnapshot::load(c.db);
        // Fixed seed 7 gives the same probe sequence every run; each loop pass draws article, set,
        // then element, so reordering those draws changes every probe.
        std::mt19937 random(7);
        for (int i = 0; i < kProbes; ++i) {
            // With 100000 articles the index falls in 0..99999; an index such as 40 gives
            // articleId(40), one of the codes with the Cyrillic prefix.
            c.articleIds.push_back(SyntheticCatalog::articleId(int(random() % unsigned(sizes.articles))));
            c.setIds.push_back(SyntheticCatalog::setId(int(random() % unsigned(sizes.sets))));
            c.elementIds.push_back(SyntheticCatalog::elementId(int(random() % unsigned(sizes.elements))));
        }
        return c;
    }();
    return b;
}

void BM_LoadSnapshot(benchmark::State &state)
{
    BenchCatalog &b = bench();
    std::size_t rows = 0;
    for (auto _ : state) {
        auto snapshot = CatalogSnapshot::load(b.db);
        // Sum of the three table sizes of the last loaded snapshot, reported as the rows counter.
        rows = snapshot->articles().size() + snapshot->setElements().size() + snapshot->elementArticles().size();
        benchmark::DoNotOptimize(snapshot);
        state.PauseTiming(); // freeing the snapshot is not part of reading it
        snapshot.reset();
        state.ResumeTiming();
    }
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_LoadSnapshot)->Unit(benchmark::kMillisecond)->Iterations(5);

// Arg: how many different codes are looked up in turn (16: all in cache; 4096: mostly not).
void BM_ArticleByCode(benchmark::State &state)
{
    BenchCatalog &b = bench();
    // With 16 the same 16 codes repeat, so i = 17 looks up articleIds[1] again; with kProbes all
    // 4096 codes take turns.
    const auto probes = static_cast<std::size_t>(state.range(0));
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(b.snapshot->article(b.articleIds[i++ % probes]));
    }
}
BENCHMARK(BM_ArticleByCode)->Arg(16)->Arg(kProbes);

void BM_ArticleNameByCode(benchmark::State &state)
{
    BenchCatalog &b = bench();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(GetArticleName(*b.snapshot, b.articleIds[i++ % kProbes], true));
    }
}
BENCHMARK(BM_ArticleNameByCode);

void BM_ArticlePrice(benchmark::State &state)
{
    BenchCatalog &b = bench();
    // Rates are loaded once outside the timed loop, so only the price lookup itself is measured.
    CurrencyRates rates;
    LoadCurrencyRates(*b.snapshot, rates);
    // Prices are asked for in currency ID 1, the first of the three currency rows the synthetic
    // catalog writes.
    const PriceContext prices(1, rates);
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(GetArticlePrice(*b.snapshot, prices, b.articleIds[i++ % kProbes], true));
    }
}
BENCHMARK(BM_ArticlePrice);

void BM_ElementsOfSet(benchmark::State &state)
{
    BenchCatalog &b = bench();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(b.snapshot->elementsOfSet(b.setIds[i++ % kProbes]));
    }
}
BENCHMARK(BM_ElementsOfSet);

void BM_VariantsOfElementWithColour(benchmark::State &state)
{
    BenchCatalog &b = bench();
    const QString color = QStringLiteral("WH");
    std::size_t i = 0;
    for (auto _ : state) {
        int matches = 0;
        // Counts the element's variants in colour WH whose backset range holds 25; the generator
        // writes DornMassMin equal to DornMassMax from 15, 25, 35 or 45, so only rows with 25
        // match.
        for (const ElementArticleRow &row : b.snapshot->articlesOfElement(b.elementIds[i++ % kProbes]))
            matches += (row.Color == color && row.DornMassMin <= 25 && row.DornMassMax >= 25) ? 1 : 0;
        benchmark::DoNotOptimize(matches);
    }
}
BENCHMARK(BM_VariantsOfElementWithColour);

} // namespace

int main(int argc, char **argv)
{
    // Qt's SQL drivers need an application object, so it exists before the first benchmark opens
    // the database.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Flags the benchmark library did not consume end the run with exit code 1 instead of being
    // ignored.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
