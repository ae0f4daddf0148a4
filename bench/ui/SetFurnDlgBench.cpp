// What the fitting dialog computes while a clerk types, on the demo installation, offscreen:
// the fit test that narrows the main-set list, all seven component lists, a keystroke in the
// main-set list (its options and the preview follow), the preview alone, and for comparison
// the full computation that only OK starts. With ZXF_BENCH_CATALOG naming a catalog file
// written by zxf-synthetic-catalog, the fit test also runs over every set of that catalog.
#include "DemoInstallation.h"

#include "catalog/CatalogSnapshot.h"
#include "catalog/CurrencyRates.h"
#include "catalog/NamedDatabase.h"
#include "catalog/PriceContext.h"
#include "engine/Construction.h"
#include "engine/FittingEngine.h"
#include "orders/Order.h"
#include "ui/common/DesktopFitting.h"
#include "ui/common/MessageBoxes.h"
#include "ui/orders/ChoiceCombo.h"
#include "ui/orders/FittingChoiceLists.h"
#include "ui/orders/SetFurnDlg.h"
#include "ui/shell/DesktopApplication.h"

#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QSqlDatabase>
#include <QTimer>
#include <benchmark/benchmark.h>

using namespace zxf;

namespace {

// The demo installation opened once, with the engine's catalog and prices in roubles.
struct Bench
{
    DemoInstallation demo;
    TzxfOrder order;

    Bench()
    {
        demo.open();
        LoadDesktopCatalog();
        CurrencyRates rates;
        LoadCurrencyRates(*CatalogSnapshot::current(), rates);
        PriceContext::setCurrent(PriceContext(1, rates));
        order.InnerProfColor = order.OuterProfColor = QStringLiteral("WH");
        order.Material = 1;
        order.Handle = QStringLiteral("AX-RUCH");
        order.Falz = 101;
        order.OpenType = 401;
        order.StulpType = 301;
    }
};

Bench &bench()
{
    static Bench b;
    return b;
}

struct Shape
{
    const char *name;
    ShapeRecord record;
    std::uint8_t layout;
};

const Shape kShapes[] = {
    {"tilt-and-turn 900x1400", {900, 1400, 0, 0, 0, 0, 0}, 2},
    {"arch 900x1400 R450", {900, 1400, 7, 450, 0, 450, 0}, 2},
    {"trapezoid 900x1400", {900, 1400, 4, 1000, 0, 0, 0}, 2},
    {"stulp pair 1400x1500", {1400, 1500, 2, 700, 700, 0, 0}, 0},
};

TzxfConstruction &newPosition(const Shape &shape)
{
    TzxfConstruction &position = *bench().order.AddPosition();
    position.Count = 1;
    position.SashLayout = shape.layout;
    position.FurnSys = QStringLiteral("1101");
    position.ProfSys = QStringLiteral("PV58");
    position.FurnColor = QStringLiteral("WH");
    position.SetShape(shape.record, 201);
    return position;
}

// The tilt-and-turn set with the demo handle and the options' defaults.
SashFittingChoice tiltAndTurn()
{
    SashFittingChoice choice;
    choice.Complect = QStringLiteral("VA-DK-L");
    choice.Handle = QStringLiteral("AX-RUCH");
    choice.DornCode = 201;
    choice.Properties = QStringList{QStringLiteral("0=1011"), QStringLiteral("0=1021"), QStringLiteral("1=1051")};
    return choice;
}

ComponentListContext windowLists(const TzxfConstruction &position)
{
    ComponentListContext context;
    context.CommonGrp = 1101;
    context.Material = 1;
    context.SashLayout = position.SashLayout;
    return context;
}

// The main-set list of the first sash: the filter and the engine's fit test on every set.
void BM_MainSetListFitTest(benchmark::State &state)
{
    const Shape &shape = kShapes[state.range(0)];
    TzxfConstruction &position = newPosition(shape);
    DesktopFitting fitting(&bench().order);
    const TzxfFittingEngine engine(fitting.context());
    const ComponentFilter filter = ComponentFilterFor(FittingComponent::Complect, windowLists(position));
    std::size_t offered = 0;
    for (auto _ : state) {
        offered = ComponentChoices(fitting.catalog(), filter, engine, *position.Sash1).size();
        benchmark::DoNotOptimize(offered);
    }
    state.SetLabel(shape.name);
    state.counters["offered"] = double(offered);
    state.counters["sets"] = double(fitting.catalog().complects().size());
}
BENCHMARK(BM_MainSetListFitTest)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

// All seven lists, as a change of the fitting system or of the sash refills them.
void BM_AllComponentLists(benchmark::State &state)
{
    TzxfConstruction &position = newPosition(kShapes[0]);
    DesktopFitting fitting(&bench().order);
    const TzxfFittingEngine engine(fitting.context());
    const ComponentListContext context = windowLists(position);
    for (auto _ : state)
        for (int component = 0; component < FittingComponentCount; ++component)
            benchmark::DoNotOptimize(ComponentChoices(fitting.catalog(),
                                                      ComponentFilterFor(FittingComponent(component), context),
                                                      engine, *position.Sash1));
}
BENCHMARK(BM_AllComponentLists)->Unit(benchmark::kMicrosecond);

// The preview after a choice: the complects taken without computing, then the drawing.
void BM_PreviewRefresh(benchmark::State &state)
{
    TzxfConstruction &position = newPosition(kShapes[0]);
    DesktopFitting fitting(&bench().order);
    const SashFittingChoice choice = tiltAndTurn();
    QImage image(300, 300, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        position.SetComplects(fitting.context(), QStringLiteral("1101"), QStringLiteral("PV58"), choice,
                              SashFittingChoice());
        QPainter painter(&image);
        position.Draw(painter, QRectF(image.rect()), 0, SizeGridOptions());
    }
}
BENCHMARK(BM_PreviewRefresh)->Unit(benchmark::kMicrosecond);

// One arrow key in the open dialog's main-set list: the choice, its option section rebuilt
// and the preview refreshed, as the clerk sees it.
void BM_KeystrokeInMainSetList(benchmark::State &state)
{
    TzxfConstruction &position = newPosition(kShapes[0]);
    TSetFurnDlg dialog;
    QTimer::singleShot(0, &dialog, [&] {
        auto *list = dialog.findChild<TChoiceCombo *>(QStringLiteral("ComplectCombo"));
        int key = Qt::Key_Down;
        for (auto _ : state) {
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
            QCoreApplication::sendEvent(list, &press);
            key = key == Qt::Key_Down ? Qt::Key_Up : Qt::Key_Down; // between the two sets that fit
        }
        state.counters["sets_offered"] = list->count();
        dialog.reject();
    });
    dialog.Execute(&position);
}
BENCHMARK(BM_KeystrokeInMainSetList)->Unit(benchmark::kMicrosecond);

// For comparison: the whole computation OK starts (engine, strikers, covers, prices).
void BM_ApplyTiltAndTurn(benchmark::State &state)
{
    TzxfConstruction &position = newPosition(kShapes[0]);
    DesktopFitting fitting(&bench().order);
    const SashFittingChoice choice = tiltAndTurn();
    for (auto _ : state)
        position.SetFurniture(fitting.context(), QStringLiteral("1101"), QStringLiteral("PV58"), QStringLiteral("WH"),
                              101, 0, 401, 58, 58, choice, SashFittingChoice());
    state.counters["lines"] = double(position.Sash1->Composition->Count());
}
BENCHMARK(BM_ApplyTiltAndTurn)->Unit(benchmark::kMicrosecond);

// The fit test over every set of a large catalog: the most a main-set list can cost.
void BM_FitTestEverySetOfLargeCatalog(benchmark::State &state)
{
    const QString file = qEnvironmentVariable("ZXF_BENCH_CATALOG");
    std::shared_ptr<const CatalogSnapshot> catalog;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("setfurn-bench"));
        db.setDatabaseName(file);
        if (!db.open()) {
            state.SkipWithError("the catalog file does not open");
            return;
        }
        catalog = CatalogSnapshot::load(db);
    }
    QSqlDatabase::removeDatabase(QStringLiteral("setfurn-bench"));
    TzxfConstruction position;
    position.SetShape(kShapes[0].record, 201);
    PriceContext prices;
    FittingContext context;
    context.Catalog = catalog.get();
    context.Prices = &prices;
    const TzxfFittingEngine engine(context);
    std::size_t fits = 0;
    for (auto _ : state) {
        fits = 0;
        for (const ComplectRow &row : catalog->complects())
            fits += engine.ComplectFitsSash(*position.Sash1, row.ID);
    }
    state.counters["sets"] = double(catalog->complects().size());
    state.counters["fit"] = double(fits);
}

// The fit test over a large catalog runs only when one is named.
const bool g_largeCatalogRegistered = [] {
    if (!qEnvironmentVariableIsEmpty("ZXF_BENCH_CATALOG"))
        benchmark::RegisterBenchmark("BM_FitTestEverySetOfLargeCatalog", BM_FitTestEverySetOfLargeCatalog)
            ->Unit(benchmark::kMillisecond);
    return true;
}();

} // namespace
