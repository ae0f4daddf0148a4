// The demo templates on an order of 100 positions of the demo catalog through the report data
// module, each laid out and written to PDF: the order form (a sketch per position), the
// fitting list (some 2,000 article lines) and the material list (collected, merged
// and sorted by name first). Then the template editor's preview step on the five-position demo
// order: the text read as a template, laid out, and the first page painted at screen size.
#include "DemoInstallation.h"
#include "DemoOrder.h"

#include "catalog/CatalogSnapshot.h"
#include "config/InstallConfig.h"
#include "engine/Construction.h"
#include "orders/Order.h"
#include "reports/DM_Report.h"
#include "reports/ReportEngine.h"
#include "reports/ReportRenderer.h"
#include "reports/ReportTemplateReader.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>

using namespace zxf;

namespace {

constexpr int kPositions = 100;

struct ReportBench
{
    DemoInstallation demo;
    QTemporaryDir output;
    std::shared_ptr<const CatalogSnapshot> catalog;
    TzxfOrder order;
};

ReportBench &bench()
{
    static ReportBench *b = [] {
        auto *c = new ReportBench;
        c->demo.open();
        c->catalog = CatalogSnapshot::load(QSqlDatabase::database(QStringLiteral("ZOVA_Catalog")));
        CatalogSnapshot::setCurrent(c->catalog);
        // The five demo positions over and over, numbered 001 to 100.
        const auto demoOrder = BuildDemoOrder(*c->catalog);
        c->order.OrderNo = QStringLiteral("Bench-100");
        c->order.Customer = demoOrder->Customer;
        c->order.Currencies = demoOrder->Currencies;
        c->order.CurrencyID = demoOrder->CurrencyID;
        c->order.NDSTax = demoOrder->NDSTax;
        c->order.GetTotalNDS = demoOrder->GetTotalNDS;
        for (int i = 0; i < kPositions; ++i) {
            TzxfConstruction *position = c->order.AddPosition();
            position->AssignFrom(*demoOrder->Positions(i % demoOrder->Count()));
            position->PosNo = QString::asprintf("%.3d", i + 1);
        }
        return c;
    }();
    return *b;
}

void printDemoTemplate(benchmark::State &state, const char *templateName)
{
    ReportBench &b = bench();
    const ReportTemplate reportTemplate =
        ReportTemplateReader::readFile(QDir(ReportDir()).filePath(QString::fromLatin1(templateName)));
    const QString pdf = b.output.filePath(QStringLiteral("bench.pdf"));
    TDM_Report data(b.catalog);
    std::size_t pages = 0;
    for (auto _ : state) {
        data.PrepareReportData(b.order);
        const std::optional<ReportDocument> document = ReportEngine(reportTemplate, &data).run();
        SaveReportPdf(*document, pdf);
        pages = document->pages.size();
        data.ReleaseReportData();
    }
    state.counters["positions"] = kPositions;
    state.counters["pages"] = double(pages);
}

void BM_OrderFormPdf(benchmark::State &state) { printDemoTemplate(state, "order.xml"); }
BENCHMARK(BM_OrderFormPdf)->Unit(benchmark::kMillisecond);

void BM_FittingListPdf(benchmark::State &state) { printDemoTemplate(state, "fittings.xml"); }
BENCHMARK(BM_FittingListPdf)->Unit(benchmark::kMillisecond);

void BM_OrderMaterialListPdf(benchmark::State &state) { printDemoTemplate(state, "matlist.xml"); }
BENCHMARK(BM_OrderMaterialListPdf)->Unit(benchmark::kMillisecond);

// What the editor does a moment after a keystroke: the whole text read, the template laid out
// on the demo order and the page shown painted at 96 dpi, 80 % of the page's real size.
void previewInEditor(benchmark::State &state, const char *templateName)
{
    ReportBench &b = bench();
    const auto demoOrder = BuildDemoOrder(*b.catalog);
    QFile file(QDir(ReportDir()).filePath(QString::fromLatin1(templateName)));
    if (!file.open(QIODevice::ReadOnly)) {
        state.SkipWithError("no template");
        return;
    }
    const QString text = QString::fromUtf8(file.readAll());
    TDM_Report data(b.catalog);
    const double dotsPerMm = 96 / 25.4 * 0.8;
    std::size_t pages = 0;
    for (auto _ : state) {
        const ReportTemplate reportTemplate = ReportTemplateReader::readText(text, file.fileName(), ReportDir());
        data.PrepareReportData(*demoOrder);
        const std::optional<ReportDocument> document = ReportEngine(reportTemplate, &data).run();
        const ReportPage &page = document->pages.front();
        QImage image((page.size * dotsPerMm).toSize(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        ReportRenderer::paintPage(painter, page, dotsPerMm);
        painter.end();
        pages = document->pages.size();
    }
    state.counters["positions"] = double(demoOrder->Count());
    state.counters["pages"] = double(pages);
}

void BM_EditorPreviewOrderForm(benchmark::State &state) { previewInEditor(state, "order.xml"); }
BENCHMARK(BM_EditorPreviewOrderForm)->Unit(benchmark::kMillisecond);

void BM_EditorPreviewFittingList(benchmark::State &state) { previewInEditor(state, "fittings.xml"); }
BENCHMARK(BM_EditorPreviewFittingList)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    OffscreenPrivateRun run;
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
