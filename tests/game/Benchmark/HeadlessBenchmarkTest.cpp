/*
 * Checks the benchmark's command line first and then a real run of three game seconds, whose
 * printed lines are split and read back. The options struct is the link between the two: the
 * parser fills it, and the run takes it.
 */
#include "game/Benchmark/HeadlessBenchmark.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Errors.h"
#include "engine/core/Log.h"

using namespace Korvane::Benchmark;

TEST(HeadlessBenchmarkTest, ParsesItsOptionsAndNamesBadOnes) {
    const char* args[] = {"play", "--scene",         "benchmark", "--headless", "--seconds",
                          "2.5",  "--speedup-every", "1",         "--quality",  "low"};
    const BenchmarkRunOptions o = ParseBenchmarkArgs(10, args);
    EXPECT_DOUBLE_EQ(o.seconds, 2.5);
    EXPECT_DOUBLE_EQ(o.speedUpEvery, 1.0);
    EXPECT_EQ(o.quality, Engine::NavAvoidanceQuality::Low);

    const char* badSeconds[] = {"play", "--seconds", "ten"};
    EXPECT_THROW(ParseBenchmarkArgs(3, badSeconds), Engine::ArgumentError);
    const char* missing[] = {"play", "--seconds"};
    EXPECT_THROW(ParseBenchmarkArgs(2, missing), Engine::ArgumentError);
    const char* unknown[] = {"play", "--fast"};
    // Caught by hand because the message has to be inspected: it must name the option that was
    // refused.
    try {
        ParseBenchmarkArgs(2, unknown);
        ADD_FAILURE() << "no error";
    } catch (const Engine::ArgumentError& e) {
        EXPECT_NE(std::string(e.what()).find("--fast"), std::string::npos);
    }
}

TEST(HeadlessBenchmarkTest, PrintsOneLinePerGameSecondAndStopsByItself) {
    // The console setting outlives this test, so it is switched back on right after the run.
    Engine::Log::SetConsoleEnabled(false);
    BenchmarkRunOptions o;
    o.seconds = 3.0;
    o.speedUpEvery = 1.0;
    std::ostringstream out;
    EXPECT_EQ(RunHeadlessBenchmark(o, out), 0);
    Engine::Log::SetConsoleEnabled(true);
    std::vector<std::string> lines;
    std::istringstream in(out.str());
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    ASSERT_EQ(lines.size(), 3u);
    // Searching backwards from position 0 can match only at the start, so this is a prefix check.
    EXPECT_EQ(lines[0].rfind("[Benchmark] t=1s agents=1 mean=", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find("ms p99="), std::string::npos);
    EXPECT_EQ(lines[2].rfind("[Benchmark] t=3s agents=", 0), 0u) << lines[2];
    // SpeedUp every second: 1, then 0.5 s, then 0.25 s between spawns.
    const int agents = std::stoi(lines[2].substr(lines[2].find("agents=") + 7));
    // Spawns fall due at about 0, 1, 1.5, 2, 2.25, 2.5, 2.75 and 3 s, eight in all. The lower
    // bound leaves room for those that slip past the last printed line.
    EXPECT_GE(agents, 6);
    EXPECT_LE(agents, 8);
}
