// Frame cost and walking quality of wandering crowds: our navigation layer with the benchmark
// scene's own components against the same agents driven by bare Detour (a dtCrowd loop, or
// plain path corridors for agents without steering).
//
//   bench_crowd [--json] [--counts 250,500,...] [--qualities none,low,medium,high]
//               [--threads 1,2,...] [--warmup-frames N] [--frames N] [--quality-seconds S]
//               [--max-seconds S] [--scenario N]
//   bench_crowd --capacity [--threads 1,2,4,15] [--qualities ...] [--capacity-max N]
//   bench_crowd --determinism [--threads N,...] [--counts N,...] [--qualities ...]
//   bench_crowd --help

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "bench/BenchOptions.h"
#include "bench/crowd/CapacitySearch.h"
#include "bench/crowd/CrowdReport.h"
#include "bench/crowd/CrowdRun.h"
#include "bench/crowd/CrowdScenario.h"
#include "engine/core/Log.h"

using namespace CrowdBench;
using Engine::NavAvoidanceQuality;

namespace {

/// One frame at 120 frames per second.
constexpr double BUDGET_MS = 1000.0 / 120.0;
/// A probe this far above the budget after its first blocks stops early.
constexpr double GIVE_UP_FACTOR = 1.5;
constexpr double CAPACITY_PRECISION = 0.05;
constexpr int FRAMES_PER_SECOND = 120;

constexpr const char* DETAILS =
    "  (default)      frame cost, overlapping pairs, stuck agents and goals per second of our\n"
    "                 crowd beside a bare Detour loop, per count, quality and thread count\n"
    "  --capacity     per quality, how many agents fit an 8.33 ms frame at each thread count\n"
    "                 (--capacity-max caps the search; default 262144)\n"
    "  --determinism  whether the crowd ends the same at 1 and N threads (status 1 if not)\n"
    "  --scenario N   another draw of start points and goals (0: the fixed one)\n";

struct Options {
    bool json = false;
    bool capacity = false;
    bool determinism = false;
    std::vector<int> counts;
    std::vector<NavAvoidanceQuality> qualities;
    std::vector<int> threads;
    RunSettings run;
    int capacityMax = 262144;
};

/// The machine's one-minute load average, for the record of a noisy shared machine.
double LoadAverage() {
    double load = -1.0;
    if (std::FILE* f = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(f, "%lf", &load) != 1) load = -1.0;
        std::fclose(f);
    }
    return load;
}

int AllCores() {
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

/// The count a capacity search starts from: near where each quality is expected to end.
int CapacityStart(NavAvoidanceQuality quality) {
    return quality == NavAvoidanceQuality::None ? 8000 : 1000;
}

void RunRows(const Options& o, const CrowdReport& report) {
    report.RowHeader();
    for (NavAvoidanceQuality quality : o.qualities)
        for (int count : o.counts)
            for (int threads : o.threads)
                report.Row(quality, count, threads, o.run.scenario,
                           MeasureRow(o.run, quality, count, threads));
}

void RunCapacity(const Options& o, const CrowdReport& report) {
    report.CapacityHeader(BUDGET_MS, o.threads);
    for (NavAvoidanceQuality quality : o.qualities) {
        CrowdReport::CapacityRow row{quality, {}, 0.0, o.threads, {}, {}};
        // Each search starts where the last one ended: nearby, so few probes are needed.
        int start = CapacityStart(quality);
        auto search = [&](const char* who, int threads, auto make) {
            std::map<int, double> ms;
            const Capacity found = SearchCapacity(
                [&](int count) {
                    auto world = make(count);
                    ms[count] = TimeWorld(*world, o.run, BUDGET_MS * GIVE_UP_FACTOR);
                    // The trail of probes, apart from the report.
                    std::fprintf(stderr, "capacity %s %s %d thr: %d agents %.3f ms\n",
                                 QualityName(quality), who, threads, count, ms[count]);
                    return ms[count] <= BUDGET_MS;
                },
                start, 1, o.capacityMax, CAPACITY_PRECISION);
            if (found.agents) start = found.agents;
            return std::make_pair(found, found.agents ? ms[found.agents] : 0.0);
        };
        std::tie(row.bare, row.bareMs) =
            search("bare", 1, [&](int n) { return MakeBare(quality, n, o.run.scenario); });
        for (int threads : o.threads) {
            const auto [found, ms] = search("ours", threads, [&](int n) {
                return MakeOurs(quality, n, threads, o.run.scenario);
            });
            row.ours.push_back(found);
            row.oursMs.push_back(ms);
        }
        report.CapacityLine(row);
    }
}

/// Exit status 1 when any thread count changed the outcome.
int RunDeterminism(const Options& o, const CrowdReport& report) {
    const int frames = o.run.warmupFrames + o.run.measuredFrames;
    bool identical = true;
    for (NavAvoidanceQuality quality : o.qualities)
        for (int count : o.counts)
            for (int threads : o.threads) {
                if (threads == 1) continue;
                const DeterminismResult r =
                    CompareThreadCounts(quality, count, frames, threads, o.run.scenario);
                report.Determinism(quality, frames, threads, r);
                identical = identical && r.differing == 0;
            }
    return identical ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    Bench::BenchOptions args(
        "bench_crowd",
        "bench_crowd [--json] [--counts 250,500,...] [--qualities none,low,medium,high]\n"
        "                   [--threads 1,2,...] [--warmup-frames N] [--frames N]\n"
        "                   [--quality-seconds S] [--max-seconds S] [--scenario N]\n"
        "                   [--capacity [--capacity-max N]] [--determinism] [--help]",
        argc, argv);
    args.Help(DETAILS);
    o.json = args.Flag("--json");
    o.capacity = args.Flag("--capacity");
    o.determinism = args.Flag("--determinism");
    o.counts = args.Counts("--counts", {}, 1, 1000000);
    for (const std::string& name : args.Words("--qualities", {"none", "low", "medium", "high"},
                                              {"none", "low", "medium", "high"}))
        o.qualities.push_back(*QualityFromName(name));
    o.threads = args.Counts("--threads", {}, 1, 1024);
    o.run.warmupFrames = args.Count("--warmup-frames", o.run.warmupFrames, 0, 1000000);
    o.run.measuredFrames = args.Count("--frames", o.run.measuredFrames, 1, 1000000);
    o.run.qualityFrames =
        static_cast<int>(FRAMES_PER_SECOND * args.Count("--quality-seconds", 10, 0, 3600));
    o.run.maxSeconds = args.Count("--max-seconds", 60, 1, 86400);
    o.run.scenario.variant = static_cast<std::uint32_t>(args.Count("--scenario", 0, 0, 1000000));
    // Only the capacity search has a ceiling: elsewhere it would be ignored without a word.
    if (!o.capacity && args.Has("--capacity-max"))
        args.Fail("--capacity-max: only with --capacity");
    o.capacityMax = args.Count("--capacity-max", o.capacityMax, 1, 10000000);
    args.Finish();
    if (o.capacity && o.determinism) args.Fail("--capacity and --determinism are separate runs");
    if (o.capacity && !o.counts.empty())
        args.Fail("--capacity finds the counts itself; drop --counts");
    if (o.threads.empty()) {
        if (o.capacity)
            o.threads = {1, 2, 4, AllCores()};
        else if (o.determinism)
            o.threads = {AllCores()};
        else
            o.threads = {1};
        std::sort(o.threads.begin(), o.threads.end());
        o.threads.erase(std::unique(o.threads.begin(), o.threads.end()), o.threads.end());
    }
    if (o.counts.empty())
        o.counts = o.determinism ? std::vector<int>{2000}
                                 : std::vector<int>{250, 500, 1000, 2000, 4000, 8000, 16000};

    Engine::Log::SetConsoleEnabled(false);
    const CrowdReport report(o.json);
    if (!o.json) {
        std::printf("# %d cores, load average %.1f\n", AllCores(), LoadAverage());
        if (o.run.scenario.variant)
            std::printf("# scenario %u (start seed %u, waypoint seed %u)\n", o.run.scenario.variant,
                        o.run.scenario.StartSeed(), o.run.scenario.WaypointSeed());
    }
    int status = 0;
    if (o.capacity)
        RunCapacity(o, report);
    else if (o.determinism)
        status = RunDeterminism(o, report);
    else
        RunRows(o, report);
    if (!o.json) std::printf("# load average %.1f at the end\n", LoadAverage());
    return status;
}
