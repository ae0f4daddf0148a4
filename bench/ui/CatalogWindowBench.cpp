// Opening the catalog window and printing the whole catalog, on a synthetic catalog of 100,000
// articles (generated once per run, or taken from ZXF_BENCH_CATALOG, a file written by
// zxf-synthetic-catalog). Runs offscreen.
#include "SyntheticCatalog.h"

#include "catalog/DM.h"
#include "ui/catalog/CatalogDlg.h"
#include "ui/catalog/CatalogReport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

using namespace zxf;

namespace {

struct BenchCatalog
{
    QTemporaryDir dir;
    QSqlDatabase db;
    std::unique_ptr<TDM> dm;
};

BenchCatalog &bench()
{
    static BenchCatalog b = [] {
        BenchCatalog c;
        QString path = qEnvironmentVariable("ZXF_BENCH_CATALOG");
        if (path.isEmpty()) {
            path = c.dir.filePath(QStringLiteral("ZOVA_Catalog.sqlite"));
            QElapsedTimer timer;
            timer.start();
            SyntheticCatalog(SyntheticCatalog::Sizes()).write(path);
            std::fprintf(stderr, "synthetic catalog written in %.1f s\n", timer.elapsed() / 1000.0);
        }
        c.db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("ui-bench"));
        c.db.setDatabaseName(path);
        if (!c.db.open())
            std::abort();
        c.dm = std::make_unique<TDM>(c.db, QSqlDatabase());
        for (CatalogTable *table : {c.dm->T_Currency, c.dm->T_PriceGrp, c.dm->T_Catalog})
            table->open();
        return c;
    }();
    return b;
}

// Reading the table and showing the window: only the first rows are read.
void BM_OpenCatalogWindow(benchmark::State &state)
{
    CatalogTable *catalog = bench().dm->T_Catalog;
    for (auto _ : state) {
        catalog->select();
        TCatalogDlg dialog;
        dialog.show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(dialog.isVisible());
    }
    state.counters["rows_read"] = catalog->rowCount();
}
BENCHMARK(BM_OpenCatalogWindow)->Unit(benchmark::kMillisecond);

// The whole catalog written as a PDF file.
void BM_CatalogPdf(benchmark::State &state)
{
    const QString file = bench().dir.filePath(QStringLiteral("catalog.pdf"));
    int pages = 0;
    for (auto _ : state)
        pages = SaveCatalogReportPdf(*bench().dm->T_Catalog, file);
    state.counters["pages"] = pages;
    state.counters["MiB"] = QFileInfo(file).size() / 1048576.0;
}
BENCHMARK(BM_CatalogPdf)->Unit(benchmark::kMillisecond)->Iterations(1);

// The preview lays out every page before it shows the first.
void BM_CatalogPreview(benchmark::State &state)
{
    QPrinter printer(QPrinter::HighResolution);
    SetCatalogPage(printer);
    QPrintPreviewWidget preview(&printer);
    QObject::connect(&preview, &QPrintPreviewWidget::paintRequested, &preview,
                     [](QPrinter *target) { CatalogReport(*bench().dm->T_Catalog).print(*target); });
    for (auto _ : state) {
        preview.updatePreview();
        preview.show();
        QApplication::processEvents();
    }
    state.counters["pages"] = preview.pageCount();
}
BENCHMARK(BM_CatalogPreview)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    bench();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
