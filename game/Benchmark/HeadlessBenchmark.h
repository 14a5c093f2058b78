#pragma once
// The crowd benchmark run without a window: fixed 1/120 s steps, SpeedUp pressed on a schedule,
// one report line per second of game time.

#include <iosfwd>
#include <string>

#include "engine/nav/NavAgentParams.h"

namespace Korvane::Benchmark {

struct BenchmarkRunOptions {
    /// Game seconds to run before stopping.
    double seconds = 60.0;
    /// Game seconds between two presses of SpeedUp; 0 never presses it.
    double speedUpEvery = 5.0;
    Engine::NavAvoidanceQuality quality = Engine::NavAvoidanceQuality::High;
};

/// Reads --seconds S, --speedup-every S and --quality none|low|medium|high; --scene and
/// --headless (the launcher's) are skipped. Throws Engine::ArgumentError naming a bad option.
BenchmarkRunOptions ParseBenchmarkArgs(int argc, const char* const* argv);

/// Runs the benchmark scene; writes lines like
/// "[Benchmark] t=12s agents=12 mean=0.412ms p99=0.730ms" to `out`. Returns 0.
int RunHeadlessBenchmark(const BenchmarkRunOptions& options);
int RunHeadlessBenchmark(const BenchmarkRunOptions& options, std::ostream& out);

}  // namespace Korvane::Benchmark
