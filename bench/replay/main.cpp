// What recording replays costs: the same autoplayed levels with and without the recorder (best
// of several runs each), per frame and as a share of the frame, and the replays' sizes.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <sstream>

#include "bench/BenchOptions.h"
#include "engine/core/Log.h"
#include "game/Autoplay/AutoplayRunner.h"

namespace fs = std::filesystem;
using namespace Korvane;

namespace {

struct Run {
    double seconds = 0.0;
    double frames = 0.0;
    std::vector<std::pair<int, std::uintmax_t>> sizes;  // level, bytes
};

Run Play(int levels, bool record, const fs::path& profile) {
    Autoplay::AutoplayOptions options;
    options.levels = levels;
    options.seed = 1;
    options.fresh = true;
    options.record = record;
    options.dataDirectory = profile;
    std::ostringstream out, text;
    Run run;
    options.onLevel = [&](const Autoplay::LevelReport& r) {
        std::error_code ec;
        if (!r.replay.empty()) run.sizes.emplace_back(r.levelNumber, fs::file_size(r.replay, ec));
    };
    const auto start = std::chrono::steady_clock::now();
    Autoplay::AutoplaySummary summary = Autoplay::RunAutoplay(options, out, text);
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.frames = summary.simulatedSeconds * 60.0;
    fs::remove_all(profile);
    return run;
}

}  // namespace

int main(int argc, char** argv) {
    Bench::BenchOptions args("bench_replay", "[--levels N] [--runs R] [--json]", argc, argv);
    const bool json = args.Flag("--json");
    const int levels = args.Count("--levels", 30, 1, 1000);
    const int runs = args.Count("--runs", 3, 1, 100);
    args.Finish();
    Engine::Log::SetConsoleEnabled(false);
    const fs::path profile = fs::temp_directory_path() / "korvane-bench-replay";
    double with = 1e30, without = 1e30;
    Run recorded;
    for (int i = 0; i < runs; ++i) {
        without = std::min(without, Play(levels, false, profile).seconds);
        Run run = Play(levels, true, profile);
        if (run.seconds < with) with = run.seconds;
        recorded = run;
    }
    const double frames = recorded.frames;
    const double perFrame = (with - without) / frames * 1e6;
    const double share = (with - without) / without * 100.0;
    if (json) {
        std::printf(
            "{\"levels\":%d,\"frames\":%.0f,\"frame_us\":%.2f,\"recording_us_per_frame\":%.3f,"
            "\"recording_share_percent\":%.3f,\"sizes\":{",
            levels, frames, without / frames * 1e6, perFrame, share);
        for (std::size_t i = 0; i < recorded.sizes.size(); ++i)
            std::printf("%s\"%d\":%ju", i ? "," : "", recorded.sizes[i].first,
                        recorded.sizes[i].second);
        std::printf("}}\n");
        return 0;
    }
    std::printf(
        "%d levels, %.0f frames: %.2f us a frame without recording; recording adds %.3f us "
        "a frame (%.2f %%), best of %d runs each\n",
        levels, frames, without / frames * 1e6, perFrame, share, runs);
    for (auto [level, bytes] : recorded.sizes)
        std::printf("  level %d: %ju bytes\n", level, bytes);
    return 0;
}
