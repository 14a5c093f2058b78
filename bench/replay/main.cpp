// What recording replays costs: the same autoplayed levels with and without the recorder (best
// of several runs each, in processor time), per frame and as a share of the headless frame, and
// the replays' sizes.

#include <algorithm>
#include <cstdio>
#include <ctime>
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
    double recording = 0.0;                             // the recorder's own time
    std::vector<std::pair<int, std::uintmax_t>> sizes;  // level, bytes
};

double ProcessSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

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
    // Processor time rather than wall time: the machine is shared, and a neighbour's load
    // would drown a difference this small.
    const double start = ProcessSeconds();
    Autoplay::AutoplaySummary summary = Autoplay::RunAutoplay(options, out, text);
    run.seconds = ProcessSeconds() - start;
    run.frames = summary.simulatedSeconds * 60.0;
    run.recording = summary.recordingSeconds;
    fs::remove_all(profile);
    return run;
}

}  // namespace

int main(int argc, char** argv) {
    Bench::BenchOptions args("bench_replay", "[--levels N] [--runs R] [--json]", argc, argv);
    const bool json = args.Flag("--json");
    const int levels = args.Count("--levels", 30, 1, 1000);
    const int runs = args.Count("--runs", 5, 1, 100);
    args.Finish();
    Engine::Log::SetConsoleEnabled(false);
    const fs::path profile = fs::temp_directory_path() / "korvane-bench-replay";
    // The recorder times its own work (its hooks, clock reads included); the runs with it off
    // give the frame it is a share of, and a cross-check that drowns in noise at this size.
    double with = 1e30, without = 1e30, recording = 1e30;
    Run recorded;
    for (int i = 0; i < runs; ++i) {
        without = std::min(without, Play(levels, false, profile).seconds);
        recorded = Play(levels, true, profile);
        with = std::min(with, recorded.seconds);
        recording = std::min(recording, recorded.recording);
    }
    const double frames = recorded.frames;
    const double frameUs = without / frames * 1e6;
    const double recordingUs = recording / frames * 1e6;
    const double share = recordingUs / frameUs * 100.0;
    const double differenceUs = (with - without) / frames * 1e6;
    if (json) {
        std::printf(
            "{\"levels\":%d,\"frames\":%.0f,\"frame_us\":%.2f,\"recording_us\":%.3f,"
            "\"recording_percent\":%.3f,\"on_off_difference_us\":%.3f,\"sizes\":{",
            levels, frames, frameUs, recordingUs, share, differenceUs);
        for (std::size_t i = 0; i < recorded.sizes.size(); ++i)
            std::printf("%s\"%d\":%ju", i ? "," : "", recorded.sizes[i].first,
                        recorded.sizes[i].second);
        std::printf("}}\n");
        return 0;
    }
    std::printf(
        "%d levels, %.0f frames (best of %d runs): a headless frame %.2f us; recording "
        "%.3f us a frame (%.3f %%); on and off differ by %.3f us a frame\n",
        levels, frames, runs, frameUs, recordingUs, share, differenceUs);
    for (auto [level, bytes] : recorded.sizes)
        std::printf("  level %d: %ju bytes\n", level, bytes);
    return 0;
}
