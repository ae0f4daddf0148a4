// From the start of the program's sequence (previous temporary folder, configuration, firm
// settings, notification session, databases, data module, main window) to an interactive main
// window whose queued start-up actions have run, on the demo installation; offscreen, with the
// notification service off and the start-up dialogs (presentation, currency rates) not due.

#include "DemoInstallation.h"

#include "config/CurrencyRateDate.h"
#include "config/InstallConfig.h"
#include "core/DateTime.h"
#include "core/ProcessUtils.h"
#include "ui/common/MessageBoxes.h"
#include "ui/shell/DesktopApplication.h"
#include "ui/shell/MainForm.h"
#include "ui/shell/StartupSequence.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace zxf;

namespace {

void BM_StartToInteractiveMainWindow(benchmark::State &state)
{
    DemoInstallation demo;
    // The currency rates confirmed today, as at a clerk's second start of the day.
    demo.open();
    WriteCurrencyRateDate(DateTime::today().days());
    demo.close();
    SetCommandLineParameters({QStringLiteral("/nopresentation")});
    for (auto _ : state) {
        ConfigModuleStart();
        StartupOptions options;
        options.chooser = NamedConfigChooser(QStringLiteral("Demo"));
        StartupSequence sequence(options);
        if (!sequence.start()) {
            state.SkipWithError("start-up failed");
            break;
        }
        // The queued start-up actions of the main window run before the user can work.
        bool idle = false;
        QMetaObject::invokeMethod(sequence.mainForm(), [&idle] { idle = true; }, Qt::QueuedConnection);
        while (!idle)
            QCoreApplication::processEvents();
        state.PauseTiming();
        sequence.mainForm()->close();
        sequence.finish();
        ConfigModuleEnd();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartToInteractiveMainWindow)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace
