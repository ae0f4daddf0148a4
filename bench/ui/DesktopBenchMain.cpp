// The main of the desktop program's benchmarks: a private offscreen run of the program's
// application with its environment, message boxes recorded instead of waiting for a click.

#include "DemoInstallation.h"

#include "ui/common/MessageBoxes.h"
#include "ui/shell/DesktopApplication.h"

#include <benchmark/benchmark.h>

int main(int argc, char **argv)
{
    zxf::OffscreenPrivateRun run;
    zxf::TDesktopApplication app(argc, argv);
    zxf::InitDesktopEnvironment();
    zxf::DialogMessageSink::setTesting(true); // a box would wait for a click
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
