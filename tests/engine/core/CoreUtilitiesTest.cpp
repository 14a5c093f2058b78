/*
 * Checks three small core helpers that do not depend on a running engine: text formatting, log
 * capture and random numbers. Logging and the shared random generator are process-wide state, so
 * the tests set what they need first, and the log test turns console output back on afterwards.
 */
#include <gtest/gtest.h>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

TEST(Format, FillsIndexedPlaceholders) {
    struct Case {
        const char* pattern;
        const char* expected;
    };
    // Every pattern gets the same arguments, 7 and 20, so "{1}{0}{1}" becomes 20, 7, 20 run
    // together.
    const Case cases[] = {
        {"{0}/{1}", "7/20"},
        {"[LevelDispatcher] total completed: {0}", "[LevelDispatcher] total completed: 7"},
        {"{1}{0}{1}", "20720"},
        {"{{0}} {2}", "{0} {2}"},  // escaped braces; an index without an argument stays
        {"no placeholders", "no placeholders"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Engine::Format(c.pattern, 7, 20), c.expected) << c.pattern;
}

TEST(Log, CaptureRecordsKindsAndText) {
    Engine::Log::SetConsoleEnabled(false);
    Engine::LogCapture capture;
    Engine::Log::Info("plain");
    Engine::Log::Warning("careful");
    Engine::Log::Error("broken");
    // Restored before the assertions, because a failing ASSERT leaves the test at once and would
    // keep the console off for later tests.
    Engine::Log::SetConsoleEnabled(true);
    ASSERT_EQ(capture.Lines().size(), 3u);
    EXPECT_EQ(capture.Count(Engine::LogKind::Warning, "careful"), 1);
    EXPECT_EQ(capture.Texts(Engine::LogKind::Error), std::vector<std::string>{"broken"});
    EXPECT_FALSE(Engine::Log::IsStackTraceEnabled(Engine::LogKind::Plain));
}

TEST(Random, RangesStayInBoundsAndSeedsRepeat) {
    // A fixed seed makes each run draw the same numbers, so whether the minimum turns up does not
    // vary between runs.
    Engine::Random::Seed(42);
    bool sawMin = false;
    for (int i = 0; i < 2000; ++i) {
        int v = Engine::Random::Range(3, 6);
        ASSERT_GE(v, 3);
        ASSERT_LT(v, 6);  // max is exclusive for integers
        sawMin |= v == 3;
        float f = Engine::Random::Range(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
    }
    EXPECT_TRUE(sawMin);
    // An empty range returns its bound.
    EXPECT_EQ(Engine::Random::Range(5, 5), 5);

    Engine::SeededRandom a(7), b(7);
    for (int i = 0; i < 100; ++i) {
        double d = a.NextDouble();
        // Both generators must make the same calls in the same order, since each draw moves the
        // sequence on.
        ASSERT_EQ(d, b.NextDouble());
        ASSERT_GE(d, 0.0);
        ASSERT_LT(d, 1.0);
        int n = a.Next(10, 20);
        ASSERT_EQ(n, b.Next(10, 20));
        ASSERT_GE(n, 10);
        ASSERT_LT(n, 20);
    }
}
