#pragma once

#include <QString>

namespace zxf {

struct FittingContext;
class TzxfOrder;

// Recalculates the included positions of an order in list order, as the order window's
// "Пересчитать" does: each position is backed up, recalculated, and restored from its backup
// when that fails; the first failure stops the recalculation, positions before it keep their
// new values and those after it stay as they were.
//
// Positions share nothing but the immutable catalog, so they may be computed on several
// threads, with exactly the result of the run in list order. That is allowed only when the
// context's article chooser may be asked from several threads at once (a choice window may
// not) and no explanation is being recorded; otherwise the positions are computed one by one
// on the calling thread.
class OrderRecalculation
{
public:
    struct Options
    {
        bool Refit = false;   // compute the fitting lines anew before the materials and cost
        bool Parallel = true; // the caller allows several threads
        int Threads = 0;      // at most this many threads; 0: one per processor core
    };

    struct Result
    {
        int Recalculated = 0; // positions recalculated before the first failure
        int FailedIndex = -1; // index of the position that failed (restored), -1 for none
        QString Error;        // its message
    };

    static Result Run(TzxfOrder &order, const FittingContext &context, const Options &options);
    // Whether a context allows computing positions on several threads.
    static bool AllowsParallel(const FittingContext &context);
};

} // namespace zxf
