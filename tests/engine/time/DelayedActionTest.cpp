/*
 * Checks delays that are counted on the wall clock but run from the frame loop. A test first moves
 * the clock forward, then calls Frame, which runs whatever is due. Delays become whole
 * milliseconds, so the checks sit one millisecond before and exactly on the due time.
 */
#include "engine/time/DelayedAction.h"

#include <gtest/gtest.h>

#include "support/TestRuntime.h"

TEST(DelayedAction, WaitsWallClockMillisecondsAndRunsOnTheFrameLoop) {
    Testing::TestRuntime rt;
    int runs = 0;
    Engine::ExecuteAfterDelay(0.0015f, [&] { ++runs; });  // 1 ms
    EXPECT_EQ(runs, 0);
    rt.runtime.Frame(0.0f);  // no wall time has passed
    EXPECT_EQ(runs, 0);
    rt.clock->Advance(1);
    rt.runtime.Frame(0.0f);
    EXPECT_EQ(runs, 1);

    Engine::ExecuteAfterDelay(0.0004f, [&] { ++runs; });  // truncates to 0 ms: runs inside the call
    EXPECT_EQ(runs, 2);
}

TEST(DelayedAction, SecondsBecomeMillisecondsInSinglePrecision) {
    // 0.01f is a little below 0.01: in double precision it would wait only 9 ms.
    const struct {
        float seconds;
        // In single precision 0.01f times 1000 is about 9.9999998 and rounds to 10 before it is
        // truncated.
        std::int64_t milliseconds;
    } cases[] = {{0.01f, 10}, {0.1f, 100}, {0.3f, 300}, {2.0f, 2000}};
    for (const auto& c : cases) {
        Testing::TestRuntime rt;
        bool ran = false;
        Engine::ExecuteAfterDelay(c.seconds, [&] { ran = true; });
        rt.clock->Advance(c.milliseconds - 1);
        rt.runtime.Frame(0.0f);
        EXPECT_FALSE(ran) << c.seconds;
        rt.clock->Advance(1);
        rt.runtime.Frame(0.0f);
        EXPECT_TRUE(ran) << c.seconds;
    }
}

TEST(DelayedAction, CountsRealTimeNotGameTimeAndRunsInOrder) {
    Testing::TestRuntime rt;
    std::vector<int> order;
    // The longer delay is queued first, so the result shows that due time decides the order. Both
    // are overdue in the same frame.
    Engine::ExecuteAfterDelay(2.0f, [&] { order.push_back(2); });
    Engine::ExecuteAfterDelay(1.0f, [&] { order.push_back(1); });
    Engine::Time::SetTimeScale(0.0f);
    rt.clock->Advance(2500);
    rt.runtime.Frame(1.0f / 60.0f);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST(DelayedAction, AnExceptionIsLoggedAsUnhandledAndTheGameGoesOn) {
    Testing::TestRuntime rt;
    Engine::LogCapture capture;
    bool later = false;
    Engine::ExecuteAfterDelay(0.01f, [] { throw std::runtime_error("bad action"); });
    // Due together with the failing action and queued after it, so it runs only if the exception
    // stops there.
    Engine::ExecuteAfterDelay(0.01f, [&] { later = true; });
    // A zero delay runs inside the call, so its exception must be caught there as well.
    Engine::ExecuteAfterDelay(0.0f, [] { throw std::runtime_error("at once"); });
    rt.Step(2);
    EXPECT_TRUE(later);
    EXPECT_EQ(capture.Count(Engine::LogKind::Error, "Unhandled exception: bad action"), 1);
    EXPECT_EQ(capture.Count(Engine::LogKind::Error, "Unhandled exception: at once"), 1);
}
