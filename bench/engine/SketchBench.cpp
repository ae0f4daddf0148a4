// The position sketch: one position with its opening symbols, movement arrow, handle and
// dimension rows painted into an image of screen size (the order window redraws it on every
// change of the current position).
#include "engine/Construction.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

#include <memory>

using namespace zxf;

namespace {

// The roles a tilt-and-turn fitting gives a sash (hinges left, handle right), set by hand so
// that no catalog is needed.
void tiltAndTurn(TzxfFlugel &sash)
{
    sash.Composition = std::make_unique<TzxfFurnComp>(&sash);
    sash.Composition->Images[0] = 1;
    sash.Composition->ScreenColors[0] = 0xFFFFFF;
    TzxfLine &left = *sash.Sides[0], &right = *sash.Sides[2], &bottom = *sash.Sides[3];
    left.IsAxis = true;
    left.ApexSide = 2;
    bottom.IsAxis = true;
    bottom.ApexSide = 1;
    right.Handled = true;
    right.SetHandle(500, true);
}

std::unique_ptr<TzxfConstruction> position(int figure)
{
    auto p = std::make_unique<TzxfConstruction>();
    ShapeRecord shape;
    shape.Figure = figure;
    shape.Width = 1400;
    shape.Height = 1500;
    shape.SizeX = 700; // the arch's rise, the trapezoid's lower side, the left sash's width
    shape.SizeY = 700;
    shape.Radius1 = shape.Radius2 = figure == 7 ? 700 : 0;
    p->SashLayout = figure == 2 ? 0 : 2;
    p->SetShape(shape, 201);
    tiltAndTurn(*p->Sash1);
    if (p->HasTwoSashes())
        tiltAndTurn(*p->Sash2);
    return p;
}

// Figure 0 a rectangle, 3 a trapezoid, 7 an arch, 2 a stulp pair.
void BM_SketchWithDimensions(benchmark::State &state)
{
    const auto p = position(int(state.range(0)));
    QImage image(800, 600, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        p->Draw(painter, QRectF(0, 0, 800, 600), 0, AllSizeGridOptions);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_SketchWithDimensions)->Arg(0)->Arg(3)->Arg(7)->Arg(2)->ArgName("figure")->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
