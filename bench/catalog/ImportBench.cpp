// Importing a vendor catalog: the demo catalog as shipped, and one large table of articles as
// CSV and as a Paradox table, written once per run into a temporary folder; and reading those
// two tables alone, without the database.
#include "ParadoxWriter.h"

#include "catalog/CatalogImport.h"
#include "catalog/CsvReader.h"
#include "catalog/ParadoxReader.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

extern "C" {
#include <paradox.h>
}

#include <cstdlib>

using namespace zxf;

namespace {

// Row count of both large sources, the CSV file and the Paradox table.
constexpr int kArticles = 100000;

// The name contains a comma, which is why the CSV line below puts it in quotes.
QString articleName(int i) { return QStringLiteral("Привод поворотно-откидной, артикул %1").arg(i); }

// Each source gets its own folder because runImport imports a whole folder, and each folder must
// hold only one catalog table.
struct LargeSources
{
    QTemporaryDir csvDir;
    QTemporaryDir paradoxDir;
};

LargeSources &largeSources()
{
    // Written once, on the first call from a large-source benchmark, so the demo import benchmark
    // never pays for it.
    static LargeSources s = [] {
        LargeSources made;
        QFile csv(made.csvDir.filePath(QStringLiteral("Catalog.csv")));
        if (!csv.open(QIODevice::WriteOnly))
            std::abort();
        csv.write("ID,Group,Article,Name,Unit,Price,Currency\n");
        QList<QVariantList> rows;
        for (int i = 0; i < kArticles; ++i) {
            const QString id = QStringLiteral("ART-%1").arg(i, 6, 10, QLatin1Char('0'));
            // For i = 10000: 10000 % 9973 = 27, and 27 / 7 ≈ 3.857; the CSV gets "3.86", while the
            // Paradox row keeps the unrounded double.
            const double price = (i % 9973) / 7.0;
            csv.write(QStringLiteral("%1,%2,%1,\"%3\",шт,%4,2\n").arg(id).arg(i % 40).arg(articleName(i)).arg(price, 0, 'f', 2).toUtf8());
            // The same values in the same order as the seven Paradox fields declared below, so
            // both sources describe the same articles.
            rows << QVariantList{id, i % 40, id, articleName(i), QStringLiteral("шт"), price, 2};
        }
        csv.close();
        using F = ParadoxWriter::Field;
        ParadoxWriter::write(made.paradoxDir.filePath(QStringLiteral("Catalog.DB")),
                             {F{"ID", pxfAlpha, 30}, F{"Group", pxfShort}, F{"Article", pxfAlpha, 20},
                              F{"Name", pxfAlpha, 100}, F{"Unit", pxfAlpha, 10}, F{"Price", pxfCurrency},
                              F{"Currency", pxfShort}},
                             rows);
        return made;
    }();
    return s;
}

void runImport(benchmark::State &state, const QString &sourceDir)
{
    // Created once; every iteration imports into this same folder.
    QTemporaryDir dest;
    int rows = 0;
    for (auto _ : state) {
        const auto result = CatalogImport::run(sourceDir, dest.path(), true);
        // Reset each pass, so the counter reports one import's total over all its tables.
        rows = 0;
        for (const auto &table : result.tables)
            rows += table.rows;
    }
    state.counters["rows"] = rows;
}

void BM_ImportDemoCatalog(benchmark::State &state) { runImport(state, QStringLiteral(ZXF_DEMO_CATALOG)); }
// The demo import repeats until two seconds have been spent; the large imports run a fixed five
// times.
BENCHMARK(BM_ImportDemoCatalog)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_ImportLargeCsv(benchmark::State &state) { runImport(state, largeSources().csvDir.path()); }
BENCHMARK(BM_ImportLargeCsv)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ImportLargeParadox(benchmark::State &state) { runImport(state, largeSources().paradoxDir.path()); }
BENCHMARK(BM_ImportLargeParadox)->Unit(benchmark::kMillisecond)->Iterations(5);

// The readers alone, without the database: what the import spends on parsing its sources.
template <class Reader>
void readAll(benchmark::State &state, const QString &path)
{
    int rows = 0;
    for (auto _ : state) {
        // The reader is constructed inside the loop, so opening the file is part of the timed
        // read.
        Reader reader(path);
        SourceRow row;
        rows = 0;
        while (reader.next(row))
            ++rows;
    }
    state.counters["rows"] = rows;
}

void BM_ReadLargeCsv(benchmark::State &state)
{
    readAll<CsvReader>(state, QDir(largeSources().csvDir.path()).filePath(QStringLiteral("Catalog.csv")));
}
BENCHMARK(BM_ReadLargeCsv)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_ReadLargeParadox(benchmark::State &state)
{
    readAll<ParadoxReader>(state, QDir(largeSources().paradoxDir.path()).filePath(QStringLiteral("Catalog.DB")));
}
BENCHMARK(BM_ReadLargeParadox)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

BENCHMARK_MAIN();
