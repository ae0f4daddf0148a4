// The report engine from template to PDF file: an order form of 100 positions, each with its
// sketch (a tilt-and-turn window built with SetShape), prices and a stretching note, and a
// material list of 1,000 lines with totals and page numbers (two passes for the page count).
#include "engine/Construction.h"
#include "reports/ReportEngine.h"
#include "reports/ReportRenderer.h"
#include "reports/ReportTemplateReader.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

using namespace zxf;

namespace {

// Benchmarks the report engine end to end: each benchmark parses an XML template once, then in
// every iteration lays it out with ReportEngine against an in-memory BenchData provider and saves
// the pages as a PDF in a temporary directory. BenchData serves two datasets by name. It keeps one
// cursor per dataset, which First, Next and Prior move and Eof, GetValue and
// SketchForCurrentRecord read. The order benchmark supplies positions and no material lines, and
// the material benchmark the reverse. main picks an offscreen Qt platform unless one is already
// set, so the sketches and PDFs can be drawn without a display.
const char *OrderTemplate = R"(<report title="Заказ">
  <page size="A4" left="15" top="10" right="10" bottom="10"/>
  <band type="ReportTitle" name="Title" height="20">
    <text name="Title" width="185" height="10" size="14" bold="1" align="center">Заказ № [_ORDER_NO] от [_ORDER_DATE]</text>
  </band>
  <band type="PageHeader" name="PageHead" height="6" onFirstPage="0">
    <text name="PageNo" width="185" height="6" size="8" align="right">Заказ № [_ORDER_NO], лист [PAGE#]</text>
  </band>
  <band type="MasterHeader" name="Head" height="8" repeatHeader="1">
    <text name="HNo" width="10" height="8" frame="all" bold="1" align="center">№</text>
    <text name="HSketch" left="10" width="60" height="8" frame="all" bold="1" align="center">Эскиз</text>
    <text name="HName" left="70" width="75" height="8" frame="all" bold="1">Наименование</text>
    <text name="HCost" left="145" width="40" height="8" frame="all" bold="1" align="right">Сумма</text>
  </band>
  <band type="MasterData" name="Positions" dataset="frdOrderPosSpec" height="50" stretch="1" keepTogether="1">
    <text name="No" width="10" height="50" frame="all" align="center" stretch="band">[LINE#]</text>
    <sketch name="ZXFImage1" left="10" width="60" height="50" frame="all" stretch="band"/>
    <text name="Name" left="70" width="75" height="50" frame="all" stretch="text">[_POS_NAME]
[_POS_NOTE]</text>
    <text name="Cost" left="145" width="40" height="50" frame="all" align="right" stretch="band">[_POS_COST | #,##0.00]</text>
  </band>
  <band type="MasterFooter" name="Foot" height="8">
    <text name="Total" left="145" width="40" height="8" frame="all" bold="1" align="right">[SUM(_POS_COST) | #,##0.00]</text>
  </band>
</report>)";

const char *MaterialTemplate = R"(<report title="Материалы">
  <page size="A4" left="15" top="10" right="10" bottom="10"/>
  <band type="MasterHeader" name="Head" height="6" repeatHeader="1">
    <text name="HArticle" width="35" height="6" frame="all" bold="1">Артикул</text>
    <text name="HName" left="35" width="95" height="6" frame="all" bold="1">Наименование</text>
    <text name="HNumber" left="130" width="20" height="6" frame="all" bold="1" align="right">Кол.</text>
    <text name="HCost" left="150" width="35" height="6" frame="all" bold="1" align="right">Сумма</text>
  </band>
  <band type="MasterData" name="Lines" dataset="frdOrderMatList" height="5">
    <text name="Article" width="35" height="5" frame="all" size="8">[_OMS_ARTICLE]</text>
    <text name="Name" left="35" width="95" height="5" frame="all" size="8" wrap="0">[_OMS_NAME]</text>
    <text name="Number" left="130" width="20" height="5" frame="all" size="8" align="right">[_OMS_NUMBER | 0.##]</text>
    <text name="Cost" left="150" width="35" height="5" frame="all" size="8" align="right">[_OMS_COST | #,##0.00]</text>
  </band>
  <band type="ReportSummary" name="Summary" height="8">
    <text name="Total" left="150" width="35" height="8" bold="1" align="right">[SUM(_OMS_COST, Lines) | #,##0.00]</text>
  </band>
  <band type="PageFooter" name="PageFoot" height="5">
    <text name="Pages" width="185" height="5" size="8" align="right">Лист [PAGE#] из [TOTALPAGES]</text>
  </band>
</report>)";

// The roles a tilt-and-turn fitting gives a sash, so that the sketch shows its symbols.
void tiltAndTurn(TzxfFlugel &sash)
{
    // A new composition is created with a back pointer to the sash, replacing any earlier one; the
    // sketch symbols come from it and from the side flags set below.
    sash.Composition = std::make_unique<TzxfFurnComp>(&sash);
    sash.Composition->Images[0] = 1;
    // Sides 0, 2 and 3 serve as left, right and bottom, so the sash must already have at least
    // four sides.
    TzxfLine &left = *sash.Sides[0], &right = *sash.Sides[2], &bottom = *sash.Sides[3];
    left.IsAxis = true;
    left.ApexSide = 2;
    bottom.IsAxis = true;
    bottom.ApexSide = 1;
    right.Handled = true;
    right.SetHandle(500, true);
}

// An order of positions and a material list, walked as the report data module walks them.
class BenchData : public ReportDataProvider
{
public:
    // Sizes cycle with the index, so the sketches differ: position 57 gets width 700 + 10 * 7 =
    // 770 and height 1200 + 10 * 17 = 1370. Widths repeat every 50 positions and heights every 40.
    BenchData(int positions, int materialLines) : m_materialLines(materialLines)
    {
        for (int i = 0; i < positions; ++i) {
            auto p = std::make_unique<TzxfConstruction>();
            ShapeRecord shape;
            shape.Figure = 0;
            shape.Width = 700 + 10 * (i % 50);
            shape.Height = 1200 + 10 * (i % 40);
            p->SetShape(shape, 201);
            // SetShape must run first: tiltAndTurn dereferences Sash1, which the shape is expected
            // to have created.
            tiltAndTurn(*p->Sash1);
            m_positions.push_back(std::move(p));
        }
    }

    bool hasDataset(const QString &name) const override
    {
        // Only these two dataset names are served; every other name is reported as absent.
        return name == u"frdOrderPosSpec" || name == u"frdOrderMatList";
    }
    // Each cursor call goes through index(), which treats any name other than frdOrderPosSpec as
    // the material list.
    void First(const QString &dataset) override { index(dataset) = 0; }
    void Next(const QString &dataset) override { ++index(dataset); }
    void Prior(const QString &dataset) override { --index(dataset); }
    bool Eof(const QString &dataset) const override
    {
        // The cursor is compared with its count, so with zero positions or zero lines that dataset
        // is at its end at once and yields no rows.
        return dataset == u"frdOrderPosSpec" ? m_position >= int(m_positions.size()) : m_line >= m_materialLines;
    }

    bool GetValue(const QString &name, QVariant &value) override
    {
        // Every value is computed from the current cursor. With m_line 9 you get ART-00009, number
        // 1 + 9 % 7 = 3 and cost 31.5. Position index 2 costs 15246.9. _POS_NOTE has text only
        // when m_position is 0, 5, 10 and so on; those are the rows whose Name cell stretches.
        if (name == u"_ORDER_NO")
            value = QStringLiteral("2026-0100");
        else if (name == u"_ORDER_DATE")
            value = QDate(2026, 3, 5);
        else if (name == u"_POS_NAME")
            value = QStringLiteral("Окно поворотно-откидное %1").arg(m_position + 1);
        else if (name == u"_POS_NOTE")
            value = m_position % 5 == 0 ? QStringLiteral("Створка с микропроветриванием и блокиратором ошибочного "
                                                         "открывания, ручка по центру")
                                        : QString();
        else if (name == u"_POS_COST")
            value = 15000.0 + 123.45 * m_position;
        else if (name == u"_OMS_ARTICLE")
            value = QStringLiteral("ART-%1").arg(m_line, 5, 10, QLatin1Char('0'));
        else if (name == u"_OMS_NAME")
            value = QStringLiteral("Фурнитурный элемент, позиция списка %1").arg(m_line + 1);
        else if (name == u"_OMS_NUMBER")
            value = 1 + m_line % 7;
        else if (name == u"_OMS_COST")
            value = 10.5 * (1 + m_line % 7);
        else
            return false;
        // Names not listed fall through to return false and leave value unchanged.
        return true;
    }

    bool UserFunction(const QString &, int, const ArgumentEvaluator &, QVariant &, ReportRunAccess &) override
    {
        // Every user function is reported as not handled.
        return false;
    }

    SketchRoutine SketchForCurrentRecord() override
    {
        // Past the last position, an empty routine is returned and no sketch is drawn.
        if (m_position >= int(m_positions.size()))
            return {};
        const TzxfConstruction *position = m_positions[m_position].get();
        // The lambda holds a raw pointer into m_positions, so the routine must not outlive this
        // provider.
        return [position](QPainter &painter, const QRectF &rect) { position->Draw(painter, rect, 1); };
    }

private:
    // A reference is returned so that First, Next and Prior change the chosen cursor in place.
    int &index(const QString &dataset) { return dataset == u"frdOrderPosSpec" ? m_position : m_line; }

    std::vector<std::unique_ptr<TzxfConstruction>> m_positions;
    int m_materialLines;
    // Both cursors start at 0 and change only through First, Next and Prior.
    int m_position = 0;
    int m_line = 0;
};

void renderToPdf(benchmark::State &state, const char *templateText, int positions, int materialLines)
{
    // The template is parsed once, outside the timed loop; only layout and the PDF write are
    // measured.
    const ReportTemplate reportTemplate =
        ReportTemplateReader::readText(QString::fromUtf8(templateText), QStringLiteral("bench.xml"), QString());
    // One provider serves every iteration, so its cursors carry over from one run to the next
    // unless First resets them.
    BenchData data(positions, materialLines);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("report.pdf"));
    int pages = 0;
    for (auto _ : state) {
        // Each iteration builds a fresh engine from the same template and provider, and overwrites
        // the same PDF file.
        const std::optional<ReportDocument> document = ReportEngine(reportTemplate, &data).run();
        SaveReportPdf(*document, path);
        pages = int(document->pages.size());
    }
    // The page count reported is the one from the last iteration.
    state.counters["pages"] = pages;
}

void BM_OrderWithSketchesToPdf(benchmark::State &state) { renderToPdf(state, OrderTemplate, 100, 0); }
BENCHMARK(BM_OrderWithSketchesToPdf)->Unit(benchmark::kMillisecond);

void BM_MaterialListToPdf(benchmark::State &state) { renderToPdf(state, MaterialTemplate, 0, 1000); }
BENCHMARK(BM_MaterialListToPdf)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // An existing QT_QPA_PLATFORM is kept, so a run can still be pointed at a real display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The GUI application must exist before any benchmark runs, because drawing sketches and
    // writing PDFs need it.
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
