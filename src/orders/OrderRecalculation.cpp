#include "OrderRecalculation.h"

#include "Order.h"
#include "core/Error.h"
#include "core/SpecStream.h"
#include "engine/ArticleChooser.h"
#include "engine/Construction.h"
#include "engine/FittingContext.h"

#include <QThread>

#include <algorithm>
#include <atomic>
#include <exception>
#include <thread>
#include <vector>

namespace zxf {

namespace {

// One included position on its way through the recalculation.
struct PositionRun
{
    TzxfConstruction *position = nullptr;
    SpecStream backup;
    bool recalculated = false;
    bool failed = false;            // restored after the failure in error
    QString error;
    std::exception_ptr unexpected;  // anything else that stopped it (on a worker thread)

    bool stopped() const { return failed || unexpected; }
};

// Backs the position up and recalculates it; a failure restores it from the backup.
void recalculate(PositionRun &run, const FittingContext &context, bool refit)
{
    run.position->Backup(run.backup);
    try {
        if (refit)
            run.position->RecalcFittings(context);
        else
            run.position->Recalc(context);
        run.recalculated = true;
    } catch (const Error &e) {
        run.failed = true;
        run.error = e.message();
        run.position->Restore(run.backup);
    }
}

void lowerTo(std::atomic<std::size_t> &value, std::size_t candidate)
{
    std::size_t current = value.load();
    while (candidate < current && !value.compare_exchange_weak(current, candidate)) {
    }
}

// Workers take the positions in list order. Once one has stopped, no later one is started,
// and those already done are put back as they were, so the order ends as the run in list
// order leaves it. Returns the index of the first stopped run, or runs.size().
std::size_t recalculateInParallel(std::vector<PositionRun> &runs, const FittingContext &context, bool refit,
                                  int threads)
{
    const std::size_t count = runs.size();
    std::atomic<std::size_t> next{0};
    std::atomic<std::size_t> firstStopped{count};
    const auto work = [&] {
        for (;;) {
            const std::size_t index = next.fetch_add(1);
            if (index >= count || index > firstStopped.load())
                return;
            PositionRun &run = runs[index];
            try {
                recalculate(run, context, refit);
            } catch (...) {
                run.unexpected = std::current_exception();
            }
            if (run.stopped())
                lowerTo(firstStopped, index);
        }
    };
    {
        std::vector<std::jthread> helpers;
        for (int i = 1; i < threads; ++i)
            helpers.emplace_back(work);
        work();
    }
    const std::size_t stopped = firstStopped.load();
    for (std::size_t index = stopped + 1; index < count; ++index)
        if (runs[index].recalculated)
            runs[index].position->Restore(runs[index].backup);
    if (stopped < count && runs[stopped].unexpected)
        std::rethrow_exception(runs[stopped].unexpected);
    return stopped;
}

std::size_t recalculateInOrder(std::vector<PositionRun> &runs, const FittingContext &context, bool refit)
{
    for (std::size_t index = 0; index < runs.size(); ++index) {
        recalculate(runs[index], context, refit);
        if (runs[index].stopped())
            return index;
        runs[index].backup = SpecStream(); // no longer needed
    }
    return runs.size();
}

} // namespace

bool OrderRecalculation::AllowsParallel(const FittingContext &context)
{
    return (!context.Chooser || context.Chooser->IsThreadSafe()) && !context.Explain;
}

OrderRecalculation::Result OrderRecalculation::Run(TzxfOrder &order, const FittingContext &context,
                                                   const Options &options)
{
    std::vector<PositionRun> runs;
    std::vector<int> indexes;
    for (int i = 0; i < order.Count(); ++i) {
        if (!order.Positions(i)->Included)
            continue;
        runs.emplace_back().position = order.Positions(i);
        indexes.push_back(i);
    }

    const int cores = options.Threads > 0 ? options.Threads : QThread::idealThreadCount();
    const int threads = int(std::min<std::size_t>(std::max(cores, 1), runs.size()));
    const std::size_t stopped = options.Parallel && threads > 1 && AllowsParallel(context)
                                    ? recalculateInParallel(runs, context, options.Refit, threads)
                                    : recalculateInOrder(runs, context, options.Refit);

    Result result;
    result.Recalculated = int(stopped);
    if (stopped < runs.size()) {
        result.FailedIndex = indexes[stopped];
        result.Error = runs[stopped].error;
    }
    return result;
}

} // namespace zxf
