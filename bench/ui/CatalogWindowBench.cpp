// Opening the catalog window and printing the whole catalog, on a synthetic catalog of 100,000
// articles (generated once per run, or taken from ZXF_BENCH_CATALOG, a file written by
// zxf-synthetic-catalog): the plain streamed list, and the report template "catalog.xml" laid
// out by the report engine on the first 20,000 and on all rows, with the process's peak
// memory. Runs offscreen.
#include "SyntheticCatalog.h"

#include "catalog/DM.h"
#include "ui/catalog/CatalogDlg.h"
#include "ui/catalog/CatalogReport.h"
#include "ui/catalog/CatalogReportData.h"
#include "reports/ReportEngine.h"
#include "reports/ReportRenderer.h"
#include "reports/ReportTemplateReader.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <sys/resource.h>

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

double peakMiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0; // kilobytes on Linux
}

// The engine's run of the template on the first state.range(0) rows of the catalog (all of
// them at 100,000), then the PDF of the laid-out pages. Run first: the peak is the process's.
void BM_CatalogTemplate(benchmark::State &state)
{
    CatalogTable &catalog = *bench().dm->T_Catalog;
    catalog.setFilterText(QStringLiteral("rowid <= %1").arg(state.range(0)));
    catalog.setFiltered(true);
    const ReportTemplate reportTemplate = ReportTemplateReader::readFile(QStringLiteral(ZXF_CATALOG_TEMPLATE));
    const QString file = bench().dir.filePath(QStringLiteral("catalog-template.pdf"));
    const double before = peakMiB();
    QElapsedTimer layout;
    std::size_t pages = 0;
    double layoutSeconds = 0;
    for (auto _ : state) {
        CatalogReportData data(catalog);
        layout.start();
        const std::optional<ReportDocument> document = ReportEngine(reportTemplate, &data).run();
        layoutSeconds = layout.elapsed() / 1000.0;
        pages = document->pages.size();
        SaveReportPdf(*document, file);
    }
    catalog.setFiltered(false);
    state.counters["rows"] = double(state.range(0));
    state.counters["pages"] = double(pages);
    state.counters["layout_s"] = layoutSeconds;
    state.counters["peak_MiB"] = peakMiB();
    state.counters["peak_growth_MiB"] = peakMiB() - before;
    state.counters["pdf_MiB"] = QFileInfo(file).size() / 1048576.0;
}
BENCHMARK(BM_CatalogTemplate)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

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
