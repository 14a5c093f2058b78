/*
 * Builds the two kinds of crowd world and drives them through the benchmark's runs. For a measured
 * row, each world sits in a Side that times its frame and only then reads a snapshot into the
 * metrics, so the metric work stays off the clock. A capacity probe steps one world without
 * snapshots and reduces its frame times to a median of block means. The thread comparison runs two
 * fresh worlds for the same number of frames and compares their final states bit by bit.
 */
#include "bench/crowd/CrowdRun.h"

#include <algorithm>
#include <chrono>
#include <cstring>

#include "bench/crowd/BareCrowdWorld.h"
#include "bench/crowd/BareFollowerWorld.h"
#include "bench/crowd/CrowdScenario.h"
#include "bench/crowd/OursWorld.h"
#include "engine/core/Hash.h"

namespace CrowdBench {

using Engine::NavAvoidanceQuality;
using SteadyClock = std::chrono::steady_clock;

namespace {

/// Minimum measured frames of a run cut short by the time cap.
constexpr int MIN_CAPPED_FRAMES = 20;

/// A capacity probe's frames are timed in blocks of half a second.
constexpr int PROBE_BLOCK_FRAMES = 60;

// Takes its own copy, since sorting reorders the values. The list must not be empty, as the even
// branch reads mid - 1: {4, 1, 3, 2} sorts to {1, 2, 3, 4} and gives 0.5 * (2 + 3) = 2.5.
double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : 0.5 * (values[mid - 1] + values[mid]);
}

double Seconds(SteadyClock::time_point since) {
    return std::chrono::duration<double>(SteadyClock::now() - since).count();
}

double TimedFrame(CrowdWorld& world) {
    const auto t0 = SteadyClock::now();
    world.Frame();
    return std::chrono::duration<double, std::milli>(SteadyClock::now() - t0).count();
}

/// One world's side of a measured row.
struct Side {
    explicit Side(std::unique_ptr<CrowdWorld> w) : world(std::move(w)) {}

    std::unique_ptr<CrowdWorld> world;
    CrowdMetrics metrics{DT};
    std::vector<AgentState> states;
    double ms = 0.0;
    int timedFrames = 0;

    void Step(bool timed, bool observed) {
        const double t = TimedFrame(*world);
        if (timed) {
            ms += t;
            ++timedFrames;
        }
        world->Snapshot(states);
        metrics.Observe(states, observed);
    }
    WorldFigures Figures() const {
        // The values follow the field order of WorldFigures. With no timed frame the mean is given
        // as 0 instead of dividing by zero.
        return {timedFrames ? ms / timedFrames : 0.0,
                timedFrames,
                metrics.MeasuredFrames() * static_cast<double>(DT),
                metrics.MeanOverlaps(),
                metrics.Stuck(),
                metrics.GoalsPerSecond()};
    }
};

}  // namespace

std::unique_ptr<CrowdWorld> MakeOurs(NavAvoidanceQuality quality, int count, int threads,
                                     const Scenario& scenario) {
    return std::make_unique<OursWorld>(quality, count, threads, scenario);
}

std::unique_ptr<CrowdWorld> MakeBare(NavAvoidanceQuality quality, int count,
                                     const Scenario& scenario) {
    if (quality == NavAvoidanceQuality::None)
        return std::make_unique<BareFollowerWorld>(count, scenario);
    return std::make_unique<BareCrowdWorld>(quality, count, scenario);
}

RowResult MeasureRow(const RunSettings& run, NavAvoidanceQuality quality, int count, int threads) {
    Side ours(MakeOurs(quality, count, threads, run.scenario));
    Side bare(MakeBare(quality, count, run.scenario));
    // Warm-up and measurement share this start time, so a slow warm-up eats into the measured
    // part.
    const auto begin = SteadyClock::now();
    for (int i = 0; i < run.warmupFrames && Seconds(begin) < run.maxSeconds; ++i) {
        ours.Step(false, false);
        bare.Step(false, false);
    }
    // With 240 measured and 1200 quality frames, frames 0 to 239 are timed and 240 to 1199 feed
    // only the metrics. If fewer quality frames are asked for, every frame is timed.
    const int frames = std::max(run.measuredFrames, run.qualityFrames);
    for (int n = 0; n < frames; ++n) {
        const bool timing = n < run.measuredFrames;
        ours.Step(timing, true);
        bare.Step(timing, true);
        // Checked after both sides have stepped, so they always end with equal frame counts. If
        // the warm-up has used up the cap, the loop still runs until n = 19, the twentieth frame.
        if (n + 1 >= MIN_CAPPED_FRAMES && Seconds(begin) > run.maxSeconds) break;
    }
    return {ours.Figures(), bare.Figures()};
}

double TimeWorld(CrowdWorld& world, const RunSettings& run, std::optional<double> giveUpAboveMs) {
    const auto begin = SteadyClock::now();
    for (int i = 0; i < run.warmupFrames && Seconds(begin) < run.maxSeconds; ++i)
        world.Frame();
    std::vector<double> blocks;  // mean frame of each block
    double sum = 0.0;
    int inBlock = 0;
    for (int n = 1; n <= run.measuredFrames; ++n) {
        sum += TimedFrame(world);
        if (++inBlock == PROBE_BLOCK_FRAMES) {
            blocks.push_back(sum / inBlock);
            sum = 0.0;
            inBlock = 0;
            // Two blocks of 14 and 13 ms have a median of 13.5, so a limit of 12.5 ends the probe
            // here. The sum was just reset, so no tail is added afterwards.
            if (giveUpAboveMs && blocks.size() >= 2 && Median(blocks) > *giveUpAboveMs) break;
        }
        if (n >= MIN_CAPPED_FRAMES && Seconds(begin) > run.maxSeconds) break;
    }
    // A short tail joins as a block of its own when it is at least half a block (or all there is).
    if (inBlock > 0 && (blocks.empty() || inBlock >= PROBE_BLOCK_FRAMES / 2))
        blocks.push_back(sum / inBlock);
    // One measured frame is enough for a value here. 150 frames give two full blocks and a tail of
    // 30 that counts; with 140 the tail of 20 is dropped.
    return Median(blocks);
}

DeterminismResult CompareThreadCounts(NavAvoidanceQuality quality, int count, int frames,
                                      int threads, const Scenario& scenario) {
    // Builds a new world per call, so the two runs share no state and differ only in the thread
    // count.
    auto finalStates = [&](int t) {
        std::unique_ptr<CrowdWorld> world = MakeOurs(quality, count, t, scenario);
        for (int i = 0; i < frames; ++i)
            world->Frame();
        std::vector<AgentState> states;
        world->Snapshot(states);
        return states;
    };
    const std::vector<AgentState> one = finalStates(1);
    const std::vector<AgentState> many = finalStates(threads);
    DeterminismResult r;
    r.agents = static_cast<int>(one.size());
    r.fingerprint = Engine::FNV1A_OFFSET;
    // Each hash continues from the previous one, so the order of the agents is part of the
    // fingerprint. It is computed before the size check and thus set on every return.
    for (const AgentState& s : one) {
        r.fingerprint = Engine::Fnv1a(&s.position, sizeof s.position, r.fingerprint);
        r.fingerprint = Engine::Fnv1a(&s.destination, sizeof s.destination, r.fingerprint);
    }
    // Without equal counts the agents cannot be paired, so all of them count as differing and the
    // gap stays 0.
    if (many.size() != one.size()) {
        r.differing = r.agents;
        return r;
    }
    // Comparing bytes is stricter than comparing floats: 0.0 and -0.0 differ. An agent whose
    // destination alone differs is counted but adds a gap of 0.
    for (std::size_t i = 0; i < one.size(); ++i) {
        const bool same =
            std::memcmp(&one[i].position, &many[i].position, sizeof one[i].position) == 0 &&
            std::memcmp(&one[i].destination, &many[i].destination, sizeof one[i].destination) == 0;
        if (same) continue;
        ++r.differing;
        r.largestGap = std::max(r.largestGap, glm::distance(one[i].position, many[i].position));
    }
    return r;
}

}  // namespace CrowdBench
