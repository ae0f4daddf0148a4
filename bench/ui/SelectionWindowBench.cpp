// The selection window on 200 order files of 5 positions each (1,000 rows), offscreen: adding
// the files to a new selection, opening the saved selection into a shown, painted window, each
// of the four sorts, the renewal of every row from its file, and a repaint of the list.
#include "DemoInstallation.h"

#include "config/InstallConfig.h"
#include "engine/Construction.h"
#include "orders/Order.h"
#include "orders/OrderSelection.h"
#include "ui/common/FileDialogs.h"
#include "ui/common/MessageBoxes.h"
#include "ui/selections/OrderSelectionForm.h"
#include "ui/selections/SelectionEditDocument.h"
#include "ui/shell/DesktopApplication.h"
#include "ui/shell/MainForm.h"

#include <QApplication>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QUndoStack>
#include <benchmark/benchmark.h>

#include <memory>

using namespace zxf;

namespace {

constexpr int kOrders = 200;
constexpr int kPositionsPerOrder = 5;
constexpr int kRows = kOrders * kPositionsPerOrder;

struct SelectionBench
{
    DemoInstallation demo;
    QStringList orderFiles;
    QString selectionFile;
    std::unique_ptr<TMainForm> mainForm;
};

QString writeOrder(int number)
{
    TzxfOrder order;
    order.OrderNo = QString::asprintf("B-%.4d", number);
    for (int p = 0; p < kPositionsPerOrder; ++p) {
        TzxfConstruction *position = order.AddPosition();
        // Numbers, names and sizes that the sorts have something to order by.
        position->PosNo = QString::number(kPositionsPerOrder - p);
        position->Name = QStringLiteral("Окно %1").arg((number * 7 + p) % 13);
        position->Count = 1 + p;
        position->SetShape({600 + 100 * ((number + p) % 9), 900 + 50 * p, 0, 0, 0, 0, 0}, 0);
    }
    const QString file = QDir(OrdersDir()).filePath(order.OrderNo + QStringLiteral(".zfo370"));
    order.WriteFile(file);
    return file;
}

SelectionBench &bench()
{
    static SelectionBench *b = [] {
        auto *c = new SelectionBench;
        c->demo.open();
        QDir().mkpath(OrdersDir());
        QDir().mkpath(SelectionDir());
        for (int i = 0; i < kOrders; ++i)
            c->orderFiles << writeOrder(kOrders - i);
        RegisterSelectionWindow();
        c->mainForm = std::make_unique<TMainForm>();
        c->mainForm->resize(1100, 700);
        c->mainForm->show();
        c->selectionFile = QDir(SelectionDir()).filePath(QStringLiteral("B-1.zfs370"));
        return c;
    }();
    return *b;
}

// Closes the windows without their save question.
void closeAll()
{
    for (QMdiSubWindow *window : bench().mainForm->mdiArea()->subWindowList())
        if (auto *form = dynamic_cast<TOrderSelectionForm *>(window->widget()))
            form->document().markSaved();
    bench().mainForm->mdiArea()->closeAllSubWindows();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A selection window holding the positions of every order file.
TOrderSelectionForm *filledWindow()
{
    auto *form = new TOrderSelectionForm(bench().mainForm.get());
    bench().mainForm->addChild(form);
    for (const QString &file : std::as_const(bench().orderFiles))
        form->AddOrderFile(file);
    QApplication::processEvents();
    return form;
}

// "Добавить заказ..." with all 200 files chosen at once: read, merged by order and position
// number, appended as one undo step each, the list grown to 1,000 rows.
void BM_AddOrderFiles(benchmark::State &state)
{
    bench();
    for (auto _ : state) {
        TOrderSelectionForm *form = filledWindow();
        if (form->selection().Count() != kRows) {
            state.SkipWithError("the orders were not added");
            break;
        }
        state.PauseTiming();
        closeAll();
        state.ResumeTiming();
    }
    state.counters["rows"] = kRows;
}
BENCHMARK(BM_AddOrderFiles)->Unit(benchmark::kMillisecond);

// From the open command to the window shown with its first row selected and drawn.
void BM_OpenSelectionWindow(benchmark::State &state)
{
    SelectionBench &b = bench();
    {
        TOrderSelectionForm *form = filledWindow();
        form->selection().SelectionNo = QStringLiteral("B-1");
        const bool saved = form->SaveSelection(b.selectionFile);
        closeAll();
        if (!saved) {
            state.SkipWithError("the selection was not saved");
            return;
        }
    }
    SetFileDialogRunner([&b](const FileDialogRequest &) { return FileDialogResult{{b.selectionFile}, 3}; });
    for (auto _ : state) {
        b.mainForm->OpenDocuments(TMainForm::SelectionFilter);
        QApplication::processEvents();
        auto *form = dynamic_cast<TOrderSelectionForm *>(b.mainForm->activeChild());
        if (!form || form->selection().Count() != kRows) {
            state.SkipWithError("the selection did not open");
            break;
        }
        state.PauseTiming();
        closeAll();
        state.ResumeTiming();
    }
    state.counters["rows"] = kRows;
}
BENCHMARK(BM_OpenSelectionWindow)->Unit(benchmark::kMillisecond);

// One sort of the four (argument: by order, position, product, file) from the order the
// files were added in, the rows rewritten and drawn.
void BM_SortSelection(benchmark::State &state)
{
    static void (SelectionEditDocument::*const sorts[])() = {
        &SelectionEditDocument::sortByOrder, &SelectionEditDocument::sortByPosition,
        &SelectionEditDocument::sortByProduct, &SelectionEditDocument::sortByFile};
    const auto sort = sorts[state.range(0)];
    TOrderSelectionForm *form = filledWindow();
    for (auto _ : state) {
        (form->document().*sort)();
        QApplication::processEvents();
        state.PauseTiming();
        form->document().undoStack()->undo();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["rows"] = kRows;
    closeAll();
}
BENCHMARK(BM_SortSelection)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// "Обновить данные": every item read again from its file, every row rewritten.
void BM_RefreshSelection(benchmark::State &state)
{
    TOrderSelectionForm *form = filledWindow();
    for (auto _ : state) {
        form->document().refresh();
        QApplication::processEvents();
    }
    state.counters["rows"] = kRows;
    state.counters["files"] = kOrders;
    closeAll();
}
BENCHMARK(BM_RefreshSelection)->Unit(benchmark::kMillisecond);

// A full repaint of the window; the list reads its visible rows only.
void BM_RepaintSelectionWindow(benchmark::State &state)
{
    TOrderSelectionForm *form = filledWindow();
    for (auto _ : state)
        benchmark::DoNotOptimize(form->grab());
    closeAll();
}
BENCHMARK(BM_RepaintSelectionWindow)->Unit(benchmark::kMillisecond);

} // namespace
