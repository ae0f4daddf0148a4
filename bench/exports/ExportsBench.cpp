// Exporting a selection of 10,000 positions in each format: 2,000 order files of the demo
// order (five positions of every kind the demo catalog supplies) and a selection of all their
// positions. BM_Export runs what the dialog runs after OK: the selection's priced material list
// (every order file read) and the file written atomically. BM_WriteOnly writes the collected
// list alone, the part the format itself costs.

#include "DemoOrder.h"
#include "catalog/CatalogImport.h"
#include "catalog/CatalogSnapshot.h"
#include "catalog/CurrencyRates.h"
#include "catalog/NamedDatabase.h"
#include "catalog/PriceContext.h"
#include "engine/Construction.h"
#include "exports/ExportFormat.h"
#include "exports/ExportSubject.h"
#include "orders/Order.h"
#include "orders/OrderSelection.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace zxf;

namespace {

// The same order is written this many times under new numbers, so the selection holds this count
// times the demo order's positions.
constexpr int OrderFiles = 2000;

// Built once and shared by both benchmarks; the temporary directory holds the imported catalog,
// every order file and the export targets until the process ends.
struct Fixture
{
    QTemporaryDir dir;
    std::shared_ptr<const CatalogSnapshot> catalog;
    PriceContext prices;
    TzxfOrderSelection selection;

    Fixture()
    {
        const QString catalogDir = dir.filePath(QStringLiteral("catalog"));
        CatalogImport::run(QStringLiteral(ZXF_DEMO_CATALOG), catalogDir, false);
        const QString connection = QStringLiteral("bench-exports");
        catalog = CatalogSnapshot::load(
            NamedDatabase::open(NamedDatabaseId::Catalog, catalogDir, NamedDatabase::Missing::Fail, connection));
        // The connection is closed right after the snapshot is loaded, so every later step reads
        // the catalog only through the snapshot.
        NamedDatabase::close(connection);
        CurrencyRates rates;
        LoadCurrencyRates(*catalog, rates);
        prices = PriceContext(1, rates);

        const QString orders = dir.filePath(QStringLiteral("orders"));
        QDir().mkpath(orders);
        selection.SetOrdersDir(orders);
        selection.SelectionNo = QStringLiteral("B-10000");
        const std::unique_ptr<TzxfOrder> order = BuildDemoOrder(*catalog);
        // One order object is reused and only its number changes before each write, so every file
        // holds identical positions.
        for (int f = 0; f < OrderFiles; ++f) {
            order->OrderNo = QStringLiteral("Д-%1").arg(f);
            const QString name = order->OrderNo + QStringLiteral(".zfo370");
            order->WriteFile(QDir(orders).filePath(name));
            for (int p = 0; p < order->Count(); ++p) {
                TzxfOrderSelectionItem *item = selection.AddItem();
                item->OrderNo = order->OrderNo;
                item->PosNo = order->Positions(p)->PosNo;
                // Each selection item names its file behind a prefix instead of the full temporary
                // path; the orders directory set above is where the files lie.
                item->OrderFile = QStringLiteral("%\\") + name;
            }
        }
    }
};

// A function-local static is built on the first call, inside the first benchmark but before its
// timed loop, so the setup of 2,000 files is never timed.
Fixture &fixture()
{
    static Fixture f;
    return f;
}

// Called in every iteration, so building the request counts in the measured time.
ExportRequest request(const QString &fileName)
{
    ExportRequest r;
    r.FirmID = QStringLiteral("12");
    r.FirmName = QStringLiteral("ООО «Окна»");
    r.OrderNo = 345;
    r.OrderName = QStringLiteral("B-10000");
    r.OrderDate = DateTime::fromString(QStringLiteral("05.03.2024"));
    r.FileName = fileName;
    return r;
}

void BM_Export(benchmark::State &state)
{
    Fixture &f = fixture();
    const auto format = ExportFormat::create(ExportKind(state.range(0)));
    const QString file = f.dir.filePath(QStringLiteral("export.") + format->fileExtension());
    state.counters["positions"] = f.selection.Count();
    for (auto _ : state) {
        // A new subject per iteration reads every order file again, so file reading and pricing
        // are timed together with the write.
        const TzxfMatList materials = ExportSubject(f.selection).materials(*f.catalog, f.prices);
        // Google Benchmark ends the loop after an iteration that reports an error, and the
        // format's message becomes the result.
        if (!format->write(request(file), materials, *f.catalog, file))
            state.SkipWithError(format->errorString().toStdString().c_str());
    }
}

void BM_WriteOnly(benchmark::State &state)
{
    Fixture &f = fixture();
    const auto format = ExportFormat::create(ExportKind(state.range(0)));
    const QString file = f.dir.filePath(QStringLiteral("write.") + format->fileExtension());
    // Collected once before the loop, so only the format's write is timed.
    const TzxfMatList materials = ExportSubject(f.selection).materials(*f.catalog, f.prices);
    state.counters["lines"] = double(materials.size());
    for (auto _ : state)
        if (!format->write(request(file), materials, *f.catalog, file))
            state.SkipWithError(format->errorString().toStdString().c_str());
}

// 0 TBM, 1 XML, 2 Vorne
BENCHMARK(BM_Export)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
// DenseRange passes 0, 1 and 2, each cast to ExportKind.
BENCHMARK(BM_WriteOnly)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
