/*
 * Checks crowd measurements against hand-worked cases and a brute-force count. Overlaps are
 * counted on fixed lists of agents. Stuck agents, goals and average overlaps come from a
 * CrowdMetrics fed one frame at a time, each frame marked as warm-up or measured.
 */
#include "bench/crowd/CrowdMetrics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <random>

namespace CrowdBench {
namespace {

constexpr float DT = 1.0f / 120.0f;

// The destination (100, 100) never changes unless a test replaces it, so these agents have
// somewhere to go but reach no goal.
AgentState At(float x, float z, float radius = 0.4f) {
    return {{x, z}, {100.0f, 100.0f}, radius, 3.5f, true};
}

std::int64_t BruteForceOverlaps(const std::vector<AgentState>& agents) {
    std::int64_t pairs = 0;
    for (std::size_t i = 0; i < agents.size(); ++i)
        for (std::size_t j = i + 1; j < agents.size(); ++j) {
            // Two default radii of 0.4 give 0.9 x 0.8 = 0.72. The comparison is strict, so zero
            // radii on one spot do not count, and a NaN distance compares false.
            const float limit = 0.9f * (agents[i].radius + agents[j].radius);
            if (glm::distance(agents[i].position, agents[j].position) < limit) ++pairs;
        }
    return pairs;
}

TEST(CountOverlaps, CountsPairsCloserThanTheSumOfRadiiLessTenPercent) {
    struct Case {
        const char* what;
        std::vector<AgentState> agents;
        std::int64_t pairs;
    };
    // The diagonal pair is 0.707 apart, under 0.72. Radii 0.4 and 1.0 give a limit of 1.26, which
    // 1.25 and 1.27 straddle.
    const Case cases[] = {
        {"nobody", {}, 0},
        {"alone", {At(0, 0)}, 0},
        {"just inside 0.72", {At(0, 0), At(0.71f, 0)}, 1},
        {"just outside 0.72", {At(0, 0), At(0.73f, 0)}, 0},
        {"touching is not overlapping", {At(0, 0), At(0.8f, 0)}, 0},
        {"diagonal, inside", {At(0, 0), At(0.5f, 0.5f)}, 1},
        {"unequal radii 0.9 x 1.4", {At(0, 0, 0.4f), At(0, 1.25f, 1.0f)}, 1},
        {"unequal radii, outside", {At(0, 0, 0.4f), At(0, 1.27f, 1.0f)}, 0},
        {"three on one spot", {At(5, 5), At(5, 5), At(5, 5)}, 3},
        {"zero radii never overlap", {At(0, 0, 0), At(0, 0, 0)}, 0},
        {"a lost agent overlaps nothing",
         {At(0, 0), At(std::numeric_limits<float>::quiet_NaN(), 0), At(0.1f, 0)},
         1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CountOverlaps(c.agents), c.pairs) << c.what;
}

TEST(CountOverlaps, GridAgreesWithEveryPairOnADenseCrowd) {
    // Dense enough that many pairs straddle grid cells. With far outliers the grid's cells must
    // widen to stay small, and still every pair must be found.
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> pos(-20.0f, 20.0f), radius(0.2f, 1.0f);
    std::vector<AgentState> agents;
    for (int i = 0; i < 3000; ++i)
        agents.push_back(At(pos(rng), pos(rng), radius(rng)));
    for (bool outliers : {false, true}) {
        if (outliers) {
            // At a million units floats are 0.0625 apart, so the 0.1 is stored as 0.125. That is
            // still under 0.72, and the outliers add one overlapping pair.
            agents.push_back(At(1.0e6f, -1.0e6f));
            agents.push_back(At(1.0e6f + 0.1f, -1.0e6f));
        }
        const std::int64_t expected = BruteForceOverlaps(agents);
        // With few or no overlaps the two counts could agree without proving anything.
        ASSERT_GT(expected, 1000);
        EXPECT_EQ(CountOverlaps(agents), expected)
            << (outliers ? "with" : "without") << " outliers";
    }
}

/// Runs `frames` frames of one agent whose position and destination the callback sets.
template <typename F>
CrowdMetrics Observed(int warmup, int frames, F agentAt) {
    CrowdMetrics metrics(DT);
    std::vector<AgentState> agents(1);
    // The callback gets the frame number counted from the start of the warm-up, not from the first
    // measured frame.
    for (int f = 0; f < warmup + frames; ++f) {
        agents[0] = agentAt(f);
        metrics.Observe(agents, f >= warmup);
    }
    return metrics;
}

TEST(CrowdMetrics, StuckMeansTwoSecondsWithinTenPercentOfTheWayAndNoGoal) {
    // 240 frames = 2 s; progress needed: 0.1 x 3.5 x 2 = 0.7 units.
    struct Case {
        const char* what;
        int warmup, frames;
        std::function<AgentState(int)> agentAt;
        int stuck;
    };
    // It takes 241 observations to span 240 steps, so 240 fall one step short of 2 s; the warm-up
    // case reaches the same 241 as 200 + 41. In 2 s, 0.3 units per second covers 0.6, under the
    // 0.7 needed, and 0.4 covers 0.8.
    const Case cases[] = {
        {"standing 2 s", 0, 241, [](int) { return At(0, 0); }, 1},
        {"standing just under 2 s", 0, 240, [](int) { return At(0, 0); }, 0},
        {"walking at speed", 0, 600, [](int f) { return At(3.5f * f * DT, 0); }, 0},
        {"jostling in place", 0, 600,
         [](int f) { return At(0.3f * std::sin(f * 0.2f), 0.3f * std::cos(f * 0.1f)); }, 1},
        {"creeping at 0.3 units per second", 0, 600, [](int f) { return At(0.3f * f * DT, 0); }, 1},
        {"creeping at 0.4 units per second", 0, 600, [](int f) { return At(0.4f * f * DT, 0); }, 0},
        {"nowhere to go", 0, 600,
         [](int) {
             AgentState a = At(0, 0);
             a.hasDestination = false;
             return a;
         },
         0},
        {"the clock runs through the warm-up", 200, 41, [](int) { return At(0, 0); }, 1},
        {"reaching a goal restarts the clock", 0, 400,
         [](int f) {
             AgentState a = At(0, 0);
             // The goal flips at frame 200, so neither half of the 400 frames lasts the full 240
             // steps.
             a.destination = f < 200 ? glm::vec2(10, 0) : glm::vec2(-10, 0);
             return a;
         },
         0},
        {"counted once however long", 0, 2000, [](int) { return At(0, 0); }, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Observed(c.warmup, c.frames, c.agentAt).Stuck(), c.stuck) << c.what;
}

TEST(CrowdMetrics, GoalsAreDestinationChangesInMeasuredFrames) {
    // A new waypoint every 60 frames; the first 120 frames are warm-up.
    const CrowdMetrics m = Observed(120, 240, [](int f) {
        AgentState a = At(3.5f * f * DT, 0);
        // Integer division holds each waypoint for 60 frames. The change at frame 60 falls in the
        // warm-up and is not counted.
        a.destination = glm::vec2(20.0f * static_cast<float>(f / 60), 0.0f);
        return a;
    });
    EXPECT_EQ(m.GoalsReached(), 4);  // frames 120, 180, 240, 300
    // 240 measured frames last 2 s, so 4 goals make 2 per second.
    EXPECT_DOUBLE_EQ(m.GoalsPerSecond(), 2.0);
    // A destination nudged by less than half a unit is the same goal.
    const CrowdMetrics nudged = Observed(0, 240, [](int f) {
        AgentState a = At(3.5f * f * DT, 0);
        a.destination = glm::vec2(10.0f + 0.01f * static_cast<float>(f % 2), 0.0f);
        return a;
    });
    EXPECT_EQ(nudged.GoalsReached(), 0);
}

TEST(CrowdMetrics, OverlapsAreAveragedOverMeasuredFramesOnly) {
    CrowdMetrics m(DT);
    m.Observe(std::vector<AgentState>{At(0, 0), At(0, 0), At(0, 0)}, false);    // 3, warm-up
    m.Observe(std::vector<AgentState>{At(0, 0), At(0.1f, 0), At(9, 9)}, true);  // 1
    m.Observe(std::vector<AgentState>{At(0, 0), At(9, 9), At(20, 20)}, true);   // 0
    EXPECT_EQ(m.MeasuredFrames(), 2);
    // One overlap over two measured frames is 0.5; counting the warm-up frame would give 4 / 3.
    EXPECT_DOUBLE_EQ(m.MeanOverlaps(), 0.5);
}

}  // namespace
}  // namespace CrowdBench
