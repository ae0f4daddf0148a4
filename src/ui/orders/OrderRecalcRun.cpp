/*
 * Recalculates an order's included positions on a worker thread without touching the order.
 * RecalculatePositions writes each included position into a record, builds a RecalcWork with the
 * order header, the records and a fitting context, and runs work.run() on a QThread while
 * waitWithProgress spins a local event loop. A timer in that loop copies the shared done counter
 * into a progress dialog and turns a cancel into the stop flag, which the worker checks between
 * batches. After the thread ends, results are mapped back to order indexes, and an exception
 * caught on the worker is rethrown on the caller's thread.
 */
#include "ui/orders/OrderRecalcRun.h"

#include "engine/Construction.h"
#include "orders/Order.h"
#include "orders/OrderRecalculation.h"
#include "ui/common/DesktopFitting.h"
#include "ui/orders/OrderPositionsModel.h"

#include <QEventLoop>
#include <QProgressDialog>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <exception>
#include <vector>

namespace zxf {

namespace {

// Positions computed between two looks at the progress window's stop button.
constexpr int kBatchSize = 64;
// Delay before the progress window appears, so short runs show no window.
constexpr int kProgressDelayMs = 400;
// Interval at which the progress value and the cancel state are polled.
constexpr int kProgressTickMs = 50;

// The run on the worker thread: copies of the positions, batch by batch.
struct RecalcWork
{
    // after is sized to the record count so each slot can be written by its index.
    RecalcWork(OrderHeader header, QList<QByteArray> records, const FittingContext &context)
        : header(std::move(header))
        , before(std::move(records))
        , context(context)
        , after(std::size_t(before.size()))
    {}

    const OrderHeader header;
    const QList<QByteArray> before;
    const FittingContext context;
    std::vector<QByteArray> after;
    // done and stop are shared by both threads, hence atomic; failedAt, error and unexpected are
    // written only by the worker and read after thread.wait().
    std::atomic<int> done{0};
    std::atomic<bool> stop{false};
    int failedAt = -1;
    QString error;
    std::exception_ptr unexpected;

    void run()
    {
        try {
            // Stop is checked only between batches; 150 positions run as batches starting at 0, 64
            // and 128, the last with 22 positions.
            for (int start = 0; start < before.size() && !stop.load(); start += kBatchSize) {
                if (!runBatch(start, std::min<int>(kBatchSize, int(before.size()) - start)))
                    return;
            }
        } catch (...) {
            // Any exception ends the run and is kept for rethrowing on the caller's thread.
            unexpected = std::current_exception();
        }
    }

    bool runBatch(int start, int count)
    {
        // Each batch gets a fresh scratch order carrying the order's header, so positions compute
        // with the order's settings.
        TzxfOrder scratch;
        header.applyTo(scratch);
        for (int i = 0; i < count; ++i)
            OrderPositionsModel::restorePosition(*scratch.AddPosition(), before.at(start + i));
        const auto result = OrderRecalculation::Run(scratch, context, {});
        // Only the positions counted as Recalculated get new records.
        for (int i = 0; i < result.Recalculated; ++i)
            after[std::size_t(start + i)] = OrderPositionsModel::positionRecord(*scratch.Positions(i));
        done.store(start + result.Recalculated);
        if (result.FailedIndex < 0)
            return true;
        // The failure index is batch-relative: start 64 with FailedIndex 3 gives list index 67.
        failedAt = start + result.FailedIndex;
        error = result.Error;
        return false;
    }
};

void waitWithProgress(QWidget *parent, QThread &thread, RecalcWork &work)
{
    QProgressDialog progress(QStringLiteral("Пересчет изделий..."), QStringLiteral("Прервать"), 0,
                             int(work.before.size()), parent);
    progress.setObjectName(QStringLiteral("RecalcProgress"));
    progress.setWindowTitle(QStringLiteral("Пересчет"));
    // Window-modal, so the parent cannot be used while the worker runs.
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(kProgressDelayMs);
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    progress.setValue(0);

    // The local loop keeps events and the progress timer running until the thread reports
    // finished.
    QEventLoop loop;
    QObject::connect(&thread, &QThread::finished, &loop, &QEventLoop::quit);
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, &progress, [&] {
        progress.setValue(work.done.load());
        if (progress.wasCanceled())
            work.stop.store(true);
    });
    tick.start(kProgressTickMs);
    thread.start();
    // The loop is skipped when the worker has already ended.
    if (!thread.isFinished())
        loop.exec();
    // Waiting makes sure the worker is fully done before its fields are read.
    thread.wait();
    if (progress.wasCanceled())
        work.stop.store(true);
}

} // namespace

RecalcOutcome RecalculatePositions(QWidget *parent, const TzxfOrder &order)
{
    // indexes maps each list position to the order index, since excluded positions are skipped.
    QList<int> indexes;
    QList<QByteArray> before;
    for (int i = 0; i < order.Count(); ++i) {
        if (!order.Positions(i)->Included)
            continue;
        indexes << i;
        before << OrderPositionsModel::positionRecord(*order.Positions(i));
    }
    RecalcOutcome outcome;
    // With nothing included the outcome is empty, and no thread is started.
    if (indexes.isEmpty())
        return outcome;

    DesktopFitting fitting(&order);
    FittingContext context = fitting.context();
    // A recalculation rebuilds the material lists at current prices and chooses no article, so
    // the choice window (which belongs to the UI thread) is never needed.
    context.Chooser = nullptr;
    context.Explain = nullptr;
    RecalcWork work(OrderHeader::Of(order), before, context);

    // The closure holds work by reference; work outlives the thread, because waitWithProgress
    // waits for it.
    std::unique_ptr<QThread> thread(QThread::create([&work] { work.run(); }));
    waitWithProgress(parent, *thread, work);
    if (work.unexpected)
        std::rethrow_exception(work.unexpected);

    const int done = work.done.load();
    // Only the first done positions have new records, paired with their old records for the caller
    // to apply.
    for (int i = 0; i < done; ++i)
        outcome.changes << PositionChange{indexes.at(i), before.at(i), work.after[std::size_t(i)]};
    if (work.failedAt >= 0) {
        outcome.failedIndex = indexes.at(work.failedAt);
        outcome.error = work.error;
    }
    // Cancelled means there was no failure and fewer positions were done than sent.
    outcome.cancelled = work.failedAt < 0 && done < int(before.size());
    return outcome;
}

} // namespace zxf
