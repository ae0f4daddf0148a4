// The order window on an order of 1,000 positions of the demo catalog, offscreen: opening the
// file into a shown, painted window; repainting the list and the sketch; a recalculation of all
// positions through the window (off the UI thread, with its progress window).
#include "DemoInstallation.h"
#include "DemoOrder.h"

#include "catalog/CatalogSnapshot.h"
#include "config/InstallConfig.h"
#include "engine/Construction.h"
#include "orders/Order.h"
#include "ui/common/DesktopFitting.h"
#include "ui/common/FileDialogs.h"
#include "ui/common/MessageBoxes.h"
#include "ui/orders/OrderForm.h"
#include "ui/shell/DesktopApplication.h"
#include "ui/shell/MainForm.h"

#include <QApplication>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTableView>
#include <benchmark/benchmark.h>

#include <memory>

using namespace zxf;

namespace {

constexpr int kPositions = 1000;

struct OrderBench
{
    DemoInstallation demo;
    QString file;
    std::unique_ptr<TMainForm> mainForm;
};

OrderBench &bench()
{
    static OrderBench *b = [] {
        auto *c = new OrderBench;
        c->demo.open();
        LoadDesktopCatalog();
        // The five demo positions over and over, numbered 001 to 1000.
        const auto demoOrder = BuildDemoOrder(*CatalogSnapshot::current());
        TzxfOrder order;
        order.OrderNo = QStringLiteral("Bench-1000");
        order.Currencies = demoOrder->Currencies;
        order.CurrencyID = demoOrder->CurrencyID;
        for (int i = 0; i < kPositions; ++i) {
            TzxfConstruction *position = order.AddPosition();
            position->AssignFrom(*demoOrder->Positions(i % demoOrder->Count()));
            position->PosNo = QString::asprintf("%.3d", i + 1);
        }
        QDir().mkpath(OrdersDir());
        c->file = QDir(OrdersDir()).filePath(QStringLiteral("Bench-1000.zfo370"));
        order.WriteFile(c->file);
        RegisterOrderWindow();
        c->mainForm = std::make_unique<TMainForm>();
        c->mainForm->resize(1100, 700);
        c->mainForm->show();
        return c;
    }();
    return *b;
}

TOrderForm *openWindow()
{
    OrderBench &b = bench();
    SetFileDialogRunner([&b](const FileDialogRequest &) { return FileDialogResult{{b.file}, 1}; });
    b.mainForm->OpenDocuments(TMainForm::OrderFilter);
    QApplication::processEvents(); // shown and painted
    return dynamic_cast<TOrderForm *>(b.mainForm->activeChild());
}

void closeAll()
{
    bench().mainForm->mdiArea()->closeAllSubWindows();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// From the open command to the window shown with its first row selected and drawn.
void BM_OpenOrderWindow(benchmark::State &state)
{
    bench();
    for (auto _ : state) {
        TOrderForm *form = openWindow();
        if (!form || form->order().Count() != kPositions)
            state.SkipWithError("the order did not open");
        state.PauseTiming();
        closeAll();
        state.ResumeTiming();
    }
    state.counters["positions"] = kPositions;
}
BENCHMARK(BM_OpenOrderWindow)->Unit(benchmark::kMillisecond);

// A full repaint of the list and the sketch panel; the list reads its visible rows only, and
// only the selected position is drawn.
void BM_RepaintOrderWindow(benchmark::State &state)
{
    TOrderForm *form = openWindow();
    for (auto _ : state)
        benchmark::DoNotOptimize(form->grab());
    closeAll();
}
BENCHMARK(BM_RepaintOrderWindow)->Unit(benchmark::kMillisecond);

// "Пересчитать" on every position: material lists at current prices, undoable; until the list
// shows the new amounts in columns fitted to them.
void BM_RecalculateOrderWindow(benchmark::State &state)
{
    TOrderForm *form = openWindow();
    for (auto _ : state) {
        form->Recalculate(); // the confirmation takes its default answer (OK)
        QApplication::processEvents();
    }
    state.counters["positions"] = kPositions;
    closeAll();
}
BENCHMARK(BM_RecalculateOrderWindow)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
