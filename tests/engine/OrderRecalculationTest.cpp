#include "DemoCatalog.h"
#include "EngineFixture.h"

#include "core/SpecStream.h"
#include "engine/FittingExplanation.h"
#include "orders/Order.h"
#include "orders/OrderRecalculation.h"

#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>

using namespace zxf;

namespace {

QByteArray recordOf(const TzxfConstruction &position)
{
    SpecStream stream;
    position.SaveToStream(stream);
    return stream.data();
}

std::vector<QByteArray> recordsOf(const TzxfOrder &order)
{
    std::vector<QByteArray> records;
    for (int i = 0; i < order.Count(); ++i)
        records.push_back(recordOf(*order.Positions(i)));
    return records;
}

// An order of demo positions computed at their first sizes and then given other sizes, so
// that a recalculation with fittings changes their lines. failAt gets a door leaf no lock
// fits; excluded is left out of the recalculation.
void fillOrder(TzxfOrder &order, int count, int failAt, int excluded)
{
    const FittingContext context = DemoCatalog::context();
    for (int i = 0; i < count; ++i) {
        const int variant = i == failAt ? 4 : i % 5;
        DemoPosition demo = variant == 0   ? DemoPosition::tiltAndTurn(600 + 40 * i, 900 + 60 * i)
                            : variant == 1 ? DemoPosition::stulpPair()
                            : variant == 2 ? DemoPosition::arch()
                            : variant == 3 ? DemoPosition::trapezoid()
                                           : DemoPosition::door(800 + 10 * i, 2000);
        TzxfConstruction &position = *order.AddPosition();
        position.PosNo = QString::number(i + 1);
        demo.applyTo(position, context);
        position.Included = i != excluded;
        demo.shape.Height += i == failAt ? 500 : 100;
        position.SetShape(demo.shape, demo.sash1.DornCode);
    }
}

} // namespace

// The same order recalculated on one thread in list order and on several threads.
TEST(OrderRecalculationTest, ParallelRunLeavesTheOrderAsTheRunInListOrder)
{
    const struct { const char *name; int count; int failAt; int excluded; bool refit; } cases[] = {
        {"all compute", 25, -1, -1, true},
        {"a failure in the middle", 25, 14, -1, true},
        {"a failure first", 10, 0, -1, true},
        {"a position left out before a failure", 12, 9, 3, true},
        {"prices only", 25, 14, -1, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TzxfOrder inOrder, parallel, untouched;
        for (TzxfOrder *order : {&inOrder, &parallel, &untouched})
            fillOrder(*order, c.count, c.failAt, c.excluded);

        OrderRecalculation::Options options;
        options.Refit = c.refit;
        options.Parallel = false;
        const auto expected = OrderRecalculation::Run(inOrder, DemoCatalog::context(), options);
        options.Parallel = true;
        options.Threads = 4;
        const auto result = OrderRecalculation::Run(parallel, DemoCatalog::context(), options);

        const bool fails = c.refit && c.failAt >= 0;
        EXPECT_EQ(expected.FailedIndex, fails ? c.failAt : -1);
        EXPECT_EQ(result.FailedIndex, expected.FailedIndex);
        EXPECT_EQ(result.Recalculated, expected.Recalculated);
        EXPECT_EQ(result.Error, expected.Error);
        EXPECT_EQ(recordsOf(parallel), recordsOf(inOrder));

        // Before a failure every included position changed; from it on, none did.
        const auto before = recordsOf(untouched), after = recordsOf(parallel);
        for (int i = 0; i < c.count; ++i) {
            const bool recalculated = i != c.excluded && (!fails || i < c.failAt);
            EXPECT_EQ(after[i] != before[i], recalculated && c.refit) << "position " << i;
        }
    }
}

// A position given new sizes and recalculated with its fittings has the lines the fitting
// dialog computes for those sizes; the passive sash of a pair refers to the main sash's new
// espagnolette, not to the one it had.
TEST(OrderRecalculationTest, RecalculatedFittingsAreThoseOfTheNewSizes)
{
    const FittingContext context = DemoCatalog::context();
    DemoPosition pair = DemoPosition::stulpPair();
    TzxfConstruction recalculated, computed;
    pair.applyTo(recalculated, context);
    pair.shape.Height = 700;
    recalculated.SetShape(pair.shape, pair.sash1.DornCode);
    recalculated.RecalcFittings(context);
    pair.applyTo(computed, context);
    EXPECT_GE(recalculated.Sash2->Composition->IndexOfArticle("AX-SPT-58"), 0);
    EXPECT_EQ(recordOf(recalculated), recordOf(computed));
}

namespace {

// Notes the threads it is asked on.
class ThreadRecordingChooser : public ArticleChooser
{
public:
    explicit ThreadRecordingChooser(bool threadSafe) : m_threadSafe(threadSafe) {}
    int Choose(const QString &, const QString &, std::span<const ArticleVariant>) override
    {
        std::lock_guard lock(m_mutex);
        threads.insert(std::this_thread::get_id());
        ++calls;
        return 1;
    }
    bool IsThreadSafe() const override { return m_threadSafe; }

    std::set<std::thread::id> threads;
    int calls = 0;

private:
    std::mutex m_mutex;
    bool m_threadSafe;
};

} // namespace

using OrderRecalculationChoice = EngineFixture;

// A choice window must only be shown from the thread that owns it, and one explanation takes
// the rows of one position after the other.
TEST_F(OrderRecalculationChoice, PositionsStayOnTheCallingThreadWhenTheChooserOrAnExplanationAsks)
{
    insert("FrnArt", {{"ID", "P1"}, {"CatalogID", "P2"}}); // two variants: the chooser is asked
    testComplect({{}});
    const struct { const char *name; bool threadSafe; bool explain; } cases[] = {
        {"a choice window", false, false},
        {"an explanation", true, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TzxfOrder order;
        for (int i = 0; i < 8; ++i) {
            TzxfConstruction &position = *order.AddPosition();
            position.SetShape(ShapeRecord{900, 1200 + 100 * i}, dornCode);
            setFurniture(position, choice("T"));
        }
        ThreadRecordingChooser chooser(c.threadSafe);
        FittingExplanation explanation;
        FittingContext recalculation = context();
        recalculation.Chooser = &chooser;
        recalculation.Explain = c.explain ? &explanation : nullptr;
        OrderRecalculation::Options options;
        options.Refit = true;
        options.Threads = 4;
        EXPECT_EQ(OrderRecalculation::Run(order, recalculation, options).Recalculated, 8);
        EXPECT_EQ(chooser.calls, 8);
        EXPECT_EQ(chooser.threads, std::set<std::thread::id>{std::this_thread::get_id()});
        EXPECT_EQ(order.Positions(7)->Sash1->Composition->Items.at(0).Article, "P2") << "the variant chosen";
    }
}

namespace {

// Picks the second variant. The position that is going to fail (the only one that offers
// element ECKE's variants) is held until a position after it has been computed as far as its
// choice, so that the recalculation has to put that later one back.
class HoldingChooser : public ArticleChooser
{
public:
    explicit HoldingChooser(int positionsBefore) : m_positionsBefore(positionsBefore) {}
    int Choose(const QString &, const QString &, std::span<const ArticleVariant> variants) override
    {
        std::unique_lock lock(m_mutex);
        if (variants.front().Row->ID == QLatin1String("ECKE")) {
            released = m_passed.wait_for(lock, std::chrono::seconds(10), [&] { return m_others > m_positionsBefore; });
        } else {
            ++m_others;
            m_passed.notify_all();
        }
        return 1;
    }
    bool IsThreadSafe() const override { return true; }

    bool released = false;

private:
    std::mutex m_mutex;
    std::condition_variable m_passed;
    int m_positionsBefore;
    int m_others = 0;
};

} // namespace

TEST_F(OrderRecalculationChoice, PositionsComputedAfterAFailureArePutBack)
{
    insert("FrnArt", {{"ID", "P1"}, {"CatalogID", "P2"}});
    insert("FrnArt", {{"ID", "ECKE"}, {"CatalogID", "MV"}});
    testComplect({{}});
    // The drive after the corner drive is required, and its variants reach a sash height of 300 cm.
    insert("FrnComp", {{"ID", "F"}, {"Name", "F"}, {"Direct", 1}, {"TFlugelAvailable", 1}});
    insert("FrnSet", {{"ID", "F"}, {"Item", "ECKE"}, {"Number", 1}, {"Key", 1}});
    insert("FrnSet", {{"ID", "F"}, {"Item", "GETR"}, {"Number", 1}, {"Condition", 2}, {"Required", 1}, {"Key", 2}});
    const int failing = 3;
    TzxfOrder inOrder, parallel, untouched;
    for (TzxfOrder *order : {&inOrder, &parallel, &untouched}) {
        for (int i = 0; i < 10; ++i) {
            TzxfConstruction &position = *order->AddPosition();
            position.SetShape(ShapeRecord{900, 1200}, dornCode);
            setFurniture(position, choice(i == failing ? "F" : "T"));
            if (i == failing)
                position.SetShape(ShapeRecord{900, 3500}, dornCode);
        }
    }

    OrderRecalculation::Options options;
    options.Refit = true;
    options.Parallel = false;
    FittingContext recalculation = context();
    ThreadRecordingChooser second(true);
    recalculation.Chooser = &second;
    const auto expected = OrderRecalculation::Run(inOrder, recalculation, options);
    ASSERT_EQ(expected.FailedIndex, failing);

    options.Parallel = true;
    options.Threads = 3;
    HoldingChooser holding(failing);
    recalculation.Chooser = &holding;
    const auto result = OrderRecalculation::Run(parallel, recalculation, options);
    ASSERT_TRUE(holding.released) << "no position after the failing one was computed";
    EXPECT_EQ(result.FailedIndex, failing);
    EXPECT_EQ(result.Recalculated, failing);
    EXPECT_EQ(result.Error, expected.Error);
    EXPECT_EQ(recordsOf(parallel), recordsOf(inOrder));
    EXPECT_EQ(recordOf(*parallel.Positions(failing + 1)), recordOf(*untouched.Positions(failing + 1)));
    EXPECT_NE(recordOf(*parallel.Positions(0)), recordOf(*untouched.Positions(0)));
}
