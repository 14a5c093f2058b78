/*
 * Parses the benchmark's options, then steps the benchmark scene at a fixed rate and measures the
 * real time each frame takes. The scene runs on a manual clock, so the simulated load does not
 * depend on the machine's speed; only the measured costs do. Frame costs gather in a list that is
 * summarised, printed and cleared once per simulated second.
 */
#include "game/Benchmark/HeadlessBenchmark.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Errors.h"
#include "engine/core/Format.h"
#include "engine/nav/NavWorld.h"
#include "engine/platform/Runtime.h"
#include "game/Benchmark/StickmanBenchmark.h"
#include "game/Scenes/BenchmarkScene.h"

namespace Korvane::Benchmark {

namespace {

constexpr float STEP = 1.0f / 120.0f;

// The whole text must be a finite number of at least 0: "1.5s" fails because only three of its
// four characters are used, and "-1" and "nan" fail too. Exceptions from stod are swallowed so
// that all bad input ends in the one error below.
double ParseSeconds(const std::string& option, const char* text) {
    try {
        std::size_t used = 0;
        const double value = std::stod(text, &used);
        if (used == std::string(text).size() && std::isfinite(value) && value >= 0.0) return value;
    } catch (const std::exception&) {
    }
    throw Engine::ArgumentError(option + ": expected a number of seconds, got \"" + text + "\"");
}

Engine::NavAvoidanceQuality ParseQuality(const std::string& text) {
    if (text == "none") return Engine::NavAvoidanceQuality::None;
    if (text == "low") return Engine::NavAvoidanceQuality::Low;
    if (text == "medium") return Engine::NavAvoidanceQuality::Medium;
    if (text == "high") return Engine::NavAvoidanceQuality::High;
    throw Engine::ArgumentError("--quality: expected none, low, medium or high, got \"" + text +
                                "\"");
}

}  // namespace

// A repeated option overrides the earlier one. "--headless" is accepted without effect here, and
// the value of "--scene" is read and dropped.
BenchmarkRunOptions ParseBenchmarkArgs(int argc, const char* const* argv) {
    BenchmarkRunOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Advances i, so the loop does not take the value for an option of its own.
        auto value = [&]() -> const char* {
            if (i + 1 >= argc) throw Engine::ArgumentError(arg + ": a value is missing");
            return argv[++i];
        };
        if (arg == "--seconds")
            options.seconds = ParseSeconds(arg, value());
        else if (arg == "--speedup-every")
            options.speedUpEvery = ParseSeconds(arg, value());
        else if (arg == "--quality")
            options.quality = ParseQuality(value());
        else if (arg == "--scene")
            value();
        else if (arg != "--headless")
            throw Engine::ArgumentError("unknown option \"" + arg + "\"");
    }
    return options;
}

int RunHeadlessBenchmark(const BenchmarkRunOptions& options) {
    return RunHeadlessBenchmark(options, std::cout);
}

int RunHeadlessBenchmark(const BenchmarkRunOptions& options, std::ostream& out) {
    auto clock = std::make_shared<Engine::ManualClock>();
    const auto dataDir = std::filesystem::temp_directory_path() / "korvane-benchmark";
    Engine::Runtime runtime({clock, dataDir});
    BenchmarkSceneOptions sceneOptions;
    sceneOptions.quality = options.quality;
    runtime.Scenes().LoadScene(BenchmarkScene::Register(runtime.Scenes(), sceneOptions));

    // Rounded, because 1/120 is not exact in a float: 10 seconds give 1200 frames.
    const auto frames = static_cast<long long>(std::llround(options.seconds / STEP));
    const long long framesPerSecond = 120;
    // 0 turns speed-ups off. An interval below one frame is raised to one: 0.001 s rounds to 0
    // frames and becomes 1.
    const long long framesPerSpeedUp =
        options.speedUpEvery > 0.0 ? std::max(1LL, std::llround(options.speedUpEvery / STEP)) : 0;
    std::vector<double> costs;
    // If the game asks to quit early, the frames since the last printed line are not reported.
    for (long long frame = 1; frame <= frames && !runtime.QuitRequested(); ++frame) {
        clock->AdvanceSeconds(STEP);
        // Only runtime.Frame is timed; the clock step before it and the speed-up after it stay out
        // of the cost.
        const auto start = std::chrono::steady_clock::now();
        runtime.Frame(STEP);
        costs.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
        if (framesPerSpeedUp && frame % framesPerSpeedUp == 0)
            if (Engine::Scene* scene = runtime.Scenes().ActiveScene())
                if (auto* spawner = scene->FindObjectOfType<StickmanBenchmark>())
                    spawner->SpeedUp();
        // The last frame also prints, so a partial second is not lost: 1.5 s is 180 frames, with
        // lines at 120 and 180, the second over 60 samples. The list holds at least this frame's
        // cost, so the divisions and indexes below are valid.
        if (frame % framesPerSecond == 0 || frame == frames) {
            double sum = 0.0;
            for (double c : costs)
                sum += c;
            std::vector<double> sorted = costs;
            std::sort(sorted.begin(), sorted.end());
            // Nearest-rank percentile: 120 samples give ceil(118.8) - 1 = 118, the second largest,
            // while 10 samples give index 9, the largest. The min keeps the index inside the list.
            const std::size_t p99 = std::min(
                sorted.size() - 1, static_cast<std::size_t>(std::ceil(0.99 * sorted.size())) - 1);
            char line[160];
            std::snprintf(line, sizeof line, "[Benchmark] t=%gs agents=%d mean=%.3fms p99=%.3fms",
                          std::round(static_cast<double>(frame) * STEP * 100.0) / 100.0,
                          Engine::NavWorld::Current().Crowd().AgentCount(),
                          sum / static_cast<double>(costs.size()), sorted[p99]);
            out << line << std::endl;
            costs.clear();
        }
    }
    return 0;
}

}  // namespace Korvane::Benchmark
