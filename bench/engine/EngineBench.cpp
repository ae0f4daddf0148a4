// The fitting engine's speed: a tilt-and-turn sash of the demo catalog (also while explaining
// every row), 1,000 positions on a large synthetic catalog one by one and as an order
// recalculated on one and on two threads, and how the cost grows with the number of
// elements in a set.
#include "catalog/CatalogImport.h"
#include "catalog/CatalogSnapshot.h"
#include "catalog/CatalogTableWriter.h"
#include "catalog/CurrencyRates.h"
#include "catalog/NamedDatabase.h"
#include "catalog/PriceContext.h"
#include "core/Error.h"
#include "engine/ArticleChooser.h"
#include "engine/Construction.h"
#include "engine/FittingContext.h"
#include "engine/FittingExplanation.h"
#include "orders/Order.h"
#include "orders/OrderRecalculation.h"

#ifdef ZXF_HAVE_SYNTHETIC_CATALOG
#include "SyntheticCatalog.h"
#endif

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

using namespace zxf;

namespace {

// A catalog read into memory with the prices of its first currency.
struct LoadedCatalog
{
    std::shared_ptr<const CatalogSnapshot> snapshot;
    PriceContext prices;
    FirstVariantChooser chooser;
    FittingContext context;

    explicit LoadedCatalog(std::shared_ptr<const CatalogSnapshot> s) : snapshot(std::move(s))
    {
        CurrencyRates rates;
        LoadCurrencyRates(*snapshot, rates);
        // Uses the first currency row's ID, or 0 when the catalog has no currencies.
        prices = PriceContext(snapshot->currencies().empty() ? 0 : snapshot->currencies().front().ID, rates);
        context.Catalog = snapshot.get();
        context.Prices = &prices;
        context.Chooser = &chooser;
    }
    LoadedCatalog(const LoadedCatalog &) = delete; // the context points into it
    LoadedCatalog &operator=(const LoadedCatalog &) = delete;
};

// The temporary database handle from open() dies at the end of that statement, before close()
// runs; afterwards only the in-memory snapshot is used.
std::shared_ptr<const CatalogSnapshot> readFolder(const QString &folder, const QString &connection)
{
    std::shared_ptr<const CatalogSnapshot> snapshot =
        CatalogSnapshot::load(NamedDatabase::open(NamedDatabaseId::Catalog, folder, NamedDatabase::Missing::Fail,
                                                  connection));
    NamedDatabase::close(connection);
    return snapshot;
}

// A single piece (Count 1) of the given size; the backset code goes to SetShape with the shape.
std::unique_ptr<TzxfConstruction> rectangle(int width, int height, std::int32_t dornCode)
{
    auto position = std::make_unique<TzxfConstruction>();
    position->Count = 1;
    ShapeRecord shape;
    shape.Width = width;
    shape.Height = height;
    position->SetShape(shape, dornCode);
    return position;
}

// --- The demo catalog ------------------------------------------------------------------

// The demo's tilt-and-turn window set and the codes its README computes it with.
struct DemoPosition
{
    const char *furnSys = "1101";
    const char *profSys = "PV70";
    const char *coverColor = "WH";
    const char *complect = "VA-DK-L";
    const char *handle = "AX-RUCH";
    int falz = 101;
    int dorn = 201;
    int openType = 401;
};

LoadedCatalog &demoCatalog()
{
    // Constructed before catalog, so as a static it is destroyed after it, and the imported files
    // outlive the loaded catalog.
    static QTemporaryDir dir;
    static const std::unique_ptr<LoadedCatalog> catalog = [] {
        const QString source = QStringLiteral(ZXF_SOURCE_DIR "/data/demo/catalog");
        CatalogImport::run(source, dir.path(), false);
        return std::make_unique<LoadedCatalog>(readFolder(dir.path(), QStringLiteral("bench-demo")));
    }();
    return *catalog;
}

// The demo sash computed over and over; state.range(0) 1 records why every row was taken.
void BM_DemoTiltAndTurnSash(benchmark::State &state)
{
    LoadedCatalog &catalog = demoCatalog();
    const DemoPosition demo;
    auto position = rectangle(900, 1400, demo.dorn);
    SashFittingChoice choice;
    choice.Complect = QString::fromLatin1(demo.complect);
    choice.Handle = QString::fromLatin1(demo.handle);
    choice.DornCode = demo.dorn;
    // A copy of the shared context, so the colours and Explain set here do not leak into the
    // shared demo context.
    FittingContext context = catalog.context;
    context.InnerColor = context.OuterColor = QStringLiteral("WH");
    FittingExplanation explanation;
    context.Explain = state.range(0) ? &explanation : nullptr;
    std::int64_t lines = 0;
    for (auto _ : state) {
        // Cleared each pass, so the records counter reports one computation, not the sum of all
        // iterations.
        explanation.Records.clear();
        position->SetFurniture(context, QString::fromLatin1(demo.furnSys), QString::fromLatin1(demo.profSys),
                               QString::fromLatin1(demo.coverColor), demo.falz, 0, demo.openType, 68, 78, choice, {});
        // With no composition the lines counter reports 0.
        lines = position->Sash1->Composition ? position->Sash1->Composition->Count() : 0;
    }
    state.counters["lines"] = double(lines);
    state.counters["records"] = double(explanation.Records.size());
}

// --- Cost against the number of set elements ---------------------------------------------

// One complect of n elements; each element has four variants chosen by sash height, a
// coloured and a colourless one, a striker for some of its articles and a composite part.
LoadedCatalog &scaledCatalog(int elements)
{
    // One catalog per element count, built on first request and kept for the rest of the run;
    // Range(8, 512) with multiplier 2 asks for 8, 16, … 512, so seven catalogs.
    static std::map<int, std::unique_ptr<LoadedCatalog>> catalogs;
    static QTemporaryDir dir;
    // operator[] inserts an empty slot for a new count; it is filled at the end once the catalog
    // has been written and loaded.
    auto &slot = catalogs[elements];
    if (slot)
        return *slot;
    const QString folder = dir.filePath(QString::number(elements));
    QDir().mkpath(folder);
    const QString connection = QStringLiteral("bench-scale-%1").arg(elements);
    {
        // The writing handle is scoped so it is gone before the connection is closed and
        // readFolder reopens the file under the same name.
        QSqlDatabase db = NamedDatabase::create(NamedDatabaseId::Catalog,
                                                NamedDatabase::filePath(NamedDatabaseId::Catalog, folder), connection);
        db.transaction();
        CatalogTableWriter(db, "Currency").insert({{"ID", 1}, {"Name", "RUB"}, {"Value", 1.0}});
        CatalogTableWriter params(db, "ParamList");
        // Parameter 101 and backset 201 match the rebate and backset codes BM_SetElements passes.
        params.insert({{"ID", 101}, {"FalzLuft", 12}, {"FalzSize", 20}, {"FalzPos", 9}});
        params.insert({{"ID", 201}, {"DornMass", 15}});
        params.insert({{"ID", 401}, {"OpenType", 0}});
        CatalogTableWriter(db, "FrnComp").insert({{"ID", "SET"}, {"Name", "Set"}, {"Direct", 1}, {"Image", 1}});
        CatalogTableWriter sides(db, "FrnSide");
        for (int side = 1; side <= 4; ++side)
            sides.insert({{"ID", "SET"}, {"Side", side}, {"OpenMode", side == 1 ? 1 : 0}, {"RotSide", 3},
                          {"Handled", side == 3 ? 1 : 0}, {"MaxSize", 3000}, {"MaxAngle", 360}});
        CatalogTableWriter articles(db, "Catalog");
        CatalogTableWriter items(db, "FrnItem");
        CatalogTableWriter variants(db, "FrnArt");
        CatalogTableWriter set(db, "FrnSet");
        CatalogTableWriter strikers(db, "FrnSchl");
        CatalogTableWriter parts(db, "FrnItoI");
        articles.insert({{"ID", "STRIKE"}, {"Name", "Striker"}, {"Price", 3.0}, {"Currency", 1}});
        items.insert({{"ID", "SCHL"}, {"Name", "Striker"}});
        variants.insert({{"ID", "SCHL"}, {"CatalogID", "STRIKE"}});
        for (int e = 0; e < elements; ++e) {
            // Four-digit codes: e = 7 gives "E0007".
            const QString element = QStringLiteral("E%1").arg(e, 4, 10, QLatin1Char('0'));
            items.insert({{"ID", element}, {"Name", element}, {"HasColor", 1}, {"CheckDirect", 1}});
            for (int v = 0; v < 4; ++v) {
                const QString article = QStringLiteral("%1-%2").arg(element).arg(v);
                articles.insert({{"ID", article}, {"Name", article}, {"Price", 1.0 + v}, {"Currency", 1}});
                // Variants split sash height into bands: v = 0 → 0..59, v = 1 → 60..119, v = 2 →
                // 120..179, v = 3 → 180..239; odd v are white, even v colourless.
                variants.insert({{"ID", element}, {"CatalogID", article}, {"FFHMin", v * 60}, {"FFHMax", v * 60 + 59},
                                 {"Color", v % 2 ? "WH" : ""}, {"Direct", 3}});
                // Only each element's v = 2 article gets the striker.
                if (v == 2)
                    strikers.insert({{"CatalogID", article}, {"Item", "SCHL"}, {"Number", 1}});
            }
            // Quantity cycles 1, 2, 3, the scale rule applies to every fifth element, and the side
            // cycles 1..4.
            set.insert({{"ID", "SET"}, {"Item", element}, {"Number", 1 + e % 3}, {"Condition", 2}, {"Required", 1},
                        {"ScaleCondition", e % 5 == 0 ? 2 : 0}, {"ScaleStart", 40}, {"ScaleStep", 30}, {"ScaleNum", 1},
                        {"ItemSideNo", 1 + e % 4}});
            // Every fourth element is a composite part holding two strikers.
            if (e % 4 == 0)
                parts.insert({{"ID", element}, {"Item", "SCHL"}, {"Number", 2}});
        }
        db.commit();
    }
    NamedDatabase::close(connection);
    slot = std::make_unique<LoadedCatalog>(readFolder(folder, connection));
    return *slot;
}

void BM_SetElements(benchmark::State &state)
{
    const int elements = int(state.range(0));
    LoadedCatalog &catalog = scaledCatalog(elements);
    auto position = rectangle(900, 1400, 201);
    SashFittingChoice choice;
    choice.Complect = QStringLiteral("SET");
    choice.DornCode = 201;
    // Same codes every pass; only the complect's element count varies between runs.
    for (auto _ : state)
        position->SetFurniture(catalog.context, "100", "S1", "WH", 101, 0, 401, 68, 78, choice, {});
    // With Complexity(oN) the library fits the timings against the element count.
    state.SetComplexityN(elements);
    // Lines of the last computation.
    state.counters["lines"] = double(position->Sash1->Composition->Count());
}

// --- A large synthetic catalog -------------------------------------------------------------

#ifdef ZXF_HAVE_SYNTHETIC_CATALOG
LoadedCatalog &syntheticCatalog()
{
    static QTemporaryDir dir;
    static const std::unique_ptr<LoadedCatalog> catalog = [] {
        QElapsedTimer timer;
        timer.start();
        // Written to the catalog's named file path inside the folder, because readFolder opens the
        // catalog by folder.
        SyntheticCatalog(SyntheticCatalog::Sizes{}).write(NamedDatabase::filePath(NamedDatabaseId::Catalog, dir.path()));
        std::fprintf(stderr, "synthetic catalog written in %.1f s\n", timer.elapsed() / 1000.0);
        auto loaded = std::make_unique<LoadedCatalog>(readFolder(dir.path(), QStringLiteral("bench-synthetic")));
        // Set on the shared context, so every synthetic benchmark computes in white.
        loaded->context.InnerColor = loaded->context.OuterColor = QStringLiteral("WH");
        return loaded;
    }();
    return *catalog;
}

// One position of the synthetic catalog with the codes it computes with.
struct SyntheticPosition
{
    std::unique_ptr<TzxfConstruction> position;
    ShapeRecord shape;
    SashFittingChoice choice;
    QString profSys;
    int falz = 101;
};

// The generator draws conditions at random, so many of its sets refuse some sash (a required
// element without a variant). The benchmark recalculates 1,000 positions that compute: for
// each set in turn, the first of a few sizes and codes that it accepts.
std::vector<SyntheticPosition> &syntheticPositions()
{
    static std::vector<SyntheticPosition> positions = [] {
        LoadedCatalog &catalog = syntheticCatalog();
        std::vector<SyntheticPosition> found;
        // Tries up to 5000 sets, the default set count, and stops once 1000 positions compute.
        for (int n = 0; n < 5000 && found.size() < 1000; ++n) {
            for (int attempt = 0; attempt < 6; ++attempt) {
                SyntheticPosition p;
                // n = 2, attempt = 1 gives width 500 + 224 = 724 and height 800 + (106 + 170) %
                // 1500 = 1076.
                p.shape.Width = 500 + (n * 37 + attempt * 150) % 1000;
                p.shape.Height = 800 + (n * 53 + attempt * 170) % 1500;
                // The backset code cycles through 201..204 with the attempt, matching the four
                // backset parameters.
                p.position = rectangle(p.shape.Width, p.shape.Height, 201 + attempt % 4);
                p.choice.Complect = SyntheticCatalog::setId(n);
                p.choice.DornCode = 201 + attempt % 4;
                p.profSys = QStringLiteral("S%1").arg(1 + attempt % 3);
                // Rebate code in 101..106, one of the six rebate parameters.
                p.falz = 101 + (n + attempt) % 6;
                try {
                    p.position->SetFurniture(catalog.context, "100", p.profSys, "WH", p.falz, 0, 401, 68, 78,
                                             p.choice, {});
                } catch (const Error &) {
                    // A refused sash throws; try the next size and codes, and after six refusals
                    // the set is skipped.
                    continue;
                }
                found.push_back(std::move(p));
                break;
            }
        }
        std::fprintf(stderr, "%zu synthetic positions compute\n", found.size());
        return found;
    }();
    return positions;
}

void BM_Recalculate1000SyntheticPositions(benchmark::State &state)
{
    LoadedCatalog &catalog = syntheticCatalog();
    std::vector<SyntheticPosition> &positions = syntheticPositions();
    std::int64_t lines = 0;
    for (auto _ : state) {
        lines = 0;
        for (SyntheticPosition &p : positions) {
            // Each kept position is recomputed with its own codes; lines sum over all of them.
            p.position->SetFurniture(catalog.context, "100", p.profSys, "WH", p.falz, 0, 401, 68, 78, p.choice, {});
            lines += p.position->Sash1->Composition->Count();
        }
    }
    state.counters["positions"] = double(positions.size());
    state.counters["lines"] = double(lines);
}
BENCHMARK(BM_Recalculate1000SyntheticPositions)->Unit(benchmark::kMillisecond);

// The same positions in one order, recalculated with their fittings as the order window does
// (a backup of each position first) on state.range(0) threads.
TzxfOrder &syntheticOrder()
{
    // Built once from the same shapes and choices, each fitted once, so the order starts fully
    // computed.
    static const std::unique_ptr<TzxfOrder> order = [] {
        auto o = std::make_unique<TzxfOrder>();
        LoadedCatalog &catalog = syntheticCatalog();
        for (const SyntheticPosition &p : syntheticPositions()) {
            TzxfConstruction &position = *o->AddPosition();
            position.Count = 1;
            position.SetShape(p.shape, p.choice.DornCode);
            position.SetFurniture(catalog.context, "100", p.profSys, "WH", p.falz, 0, 401, 68, 78, p.choice, {});
        }
        return o;
    }();
    return *order;
}

void BM_RecalculateOrderOf1000SyntheticPositions(benchmark::State &state)
{
    LoadedCatalog &catalog = syntheticCatalog();
    TzxfOrder &order = syntheticOrder();
    OrderRecalculation::Options options;
    options.Refit = true;
    options.Threads = int(state.range(0));
    int recalculated = 0;
    for (auto _ : state) {
        const OrderRecalculation::Result result = OrderRecalculation::Run(order, catalog.context, options);
        // The first failing position ends the benchmark with its error message.
        if (result.FailedIndex >= 0) {
            state.SkipWithError(result.Error.toStdString().c_str());
            break;
        }
        recalculated = result.Recalculated;
    }
    state.counters["positions"] = double(recalculated);
}
// Real time, because CPU time counts only the main thread and would miss the work of the second
// thread.
BENCHMARK(BM_RecalculateOrderOf1000SyntheticPositions)->Arg(1)->Arg(2)->ArgName("threads")->UseRealTime()
    ->Unit(benchmark::kMillisecond);
#endif

} // namespace

BENCHMARK(BM_DemoTiltAndTurnSash)->Arg(0)->Arg(1)->ArgName("explain")->Unit(benchmark::kMicrosecond);
// Seven runs from 8 to 512 elements, doubling each time.
BENCHMARK(BM_SetElements)->RangeMultiplier(2)->Range(8, 512)->Unit(benchmark::kMicrosecond)->Complexity(benchmark::oN);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
