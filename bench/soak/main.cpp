// Soak: 1,000 autoplayed levels (by default) in one process, built with the sanitizers
// (`cmake --preset soak && cmake --build --preset soak`), reporting resident memory after 100,
// 500 and the last level. Memory that grows with the levels played fails the run: from the 100th
// level on it must stay within 5 %.
//
// Battles grow with the level number (a level past 60 brings up to 300 enemies), so 1,000 levels
// in a row take most of a day under the sanitizers. `--cycle N` (20 by default) plays levels 1..N
// again and again instead: after every N-th level the profile's level counter and streak go back
// to the start, while everything else stays as it was (the process, its scene, the unit levels,
// money, the tutorials' flags). `--cycle 0` never goes back. `--level N` plays level N every
// time (from a profile past the first defeat), so what grows is the process, not the battle.
// Besides the samples it reports the slope of resident memory, in bytes per level, fitted over
// every level from the 100th on.
//   bench_soak [--json] [--levels N] [--cycle N | --level N] [--seed S]

#include <malloc.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bench/BenchOptions.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/platform/Runtime.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/time/Time.h"
#include "game/Autoplay/AutoplayPlayer.h"
#include "game/Core/Level/LevelDispatcher.h"
#include "game/Scenes/BattleScene.h"
#include "game/Scenes/GameAssets.h"

#if defined(__SANITIZE_ADDRESS__)
// From the sanitizer's allocator interface (GCC ships no header for it).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

constexpr double LEVEL_TIMEOUT_SECONDS = 900.0;  // game seconds; then the level counts as lost
constexpr double ALLOWED_GROWTH = 0.05;
constexpr int PROGRESS_EVERY = 50;  // levels between progress lines on standard error
constexpr int FIT_FROM = 100;       // the first level of the slope's fit: start-up is behind

long ResidentKilobytes() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            long kb = 0;
            status >> kb;
            return kb;
        }
        status.ignore(4096, '\n');
    }
    return -1;
}

// Bytes the program holds on the heap, in KB. Under the address sanitizer its own count, which
// leaves out the freed memory it keeps in quarantine (part of the resident figure); elsewhere
// the C library's.
long HeapKilobytes() {
#if defined(__SANITIZE_ADDRESS__)
    return static_cast<long>(__sanitizer_get_current_allocated_bytes() / 1024);
#else
    return static_cast<long>(mallinfo2().uordblks / 1024);
#endif
}

struct Sample {
    int level;
    long residentKb;
    long heapKb;
};

// Least-squares slope of resident memory, in bytes per level.
double SlopeBytesPerLevel(const std::vector<Sample>& samples) {
    double n = 0, sumX = 0, sumY = 0, sumXY = 0, sumXX = 0;
    for (const Sample& s : samples) {
        double x = s.level, y = static_cast<double>(s.residentKb) * 1024.0;
        n += 1;
        sumX += x;
        sumY += y;
        sumXY += x * y;
        sumXX += x * x;
    }
    double denominator = n * sumXX - sumX * sumX;
    return denominator > 0 ? (n * sumXY - sumX * sumY) / denominator : 0.0;
}

}  // namespace

int main(int argc, char** argv) {
    Bench::BenchOptions args("bench_soak",
                             "bench_soak [--json] [--levels N] [--cycle N | --level N] [--seed S]",
                             argc, argv);
    const bool json = args.Flag("--json");
    const int levels = args.Count("--levels", 1000, 100, 1000000);
    const int constantLevel =
        args.Count("--level", 0, 1, Korvane::Core::LevelDispatcher::LEVEL_RANGE.max);
    if (constantLevel > 0 && args.Has("--cycle"))
        args.Fail("--level plays one level again and again: it takes no --cycle");
    const int cycle = constantLevel > 0 ? 0 : args.Count("--cycle", 20, 0, 1000000);
    const int seed = args.Count("--seed", 1, 0, 1 << 30);
    args.Finish();

    std::string dataDir = "/tmp/korvane-soak-" + std::to_string(::getpid());
    Engine::Log::SetConsoleEnabled(false);
    Engine::Random::Seed(static_cast<std::uint64_t>(seed));
    auto clock = std::make_shared<Engine::ManualClock>();
    std::vector<Sample> samples;
    std::vector<Sample> fitted;                        // every level from FIT_FROM on
    fitted.reserve(static_cast<std::size_t>(levels));  // its own growth stays out of the figure
    int finished = 0;
    bool backToTheStart = false;
    const auto wallStart = std::chrono::steady_clock::now();
    {
        Engine::Runtime runtime({clock, dataDir});
        using Korvane::Core::LevelDispatcher;
        // The level number is the completed levels + 1; one lost level ends the tutorial mode.
        auto holdLevel = [&] {
            Engine::KeyValueStore::Current().SetInt(LevelDispatcher::TOTAL_COMPLETED_KEY,
                                                    constantLevel - 1);
        };
        if (constantLevel > 0) {
            holdLevel();
            Engine::KeyValueStore::Current().SetInt(LevelDispatcher::TOTAL_LOST_KEY, 1);
        }
        Korvane::Scenes::LoadBattleScene(runtime, Korvane::GameAssets::Shared());
        double startedAt = 0.0;
        bool running = false;
        // The first defeat reloads the scene: what the soak plays with is found again then.
        Engine::Ref<Korvane::Core::LevelDispatcher> dispatcher;
        std::optional<Korvane::Autoplay::AutoplayPlayer> player;
        auto bind = [&] {
            Engine::Scene& scene = *runtime.Scenes().ActiveScene();
            dispatcher = scene.FindObjectOfType<Korvane::Core::LevelDispatcher>();
            player.emplace(scene, static_cast<std::uint64_t>(seed));
            dispatcher->OnLevelStarted.Add([&](Korvane::Core::LevelLocation&) {
                startedAt = Engine::Time::TimeSinceStart();
                running = true;
            });
            dispatcher->OnLevelFinished.Add([&](bool) {
                if (!running) return;
                running = false;
                ++finished;
                backToTheStart = cycle > 0 && finished % cycle == 0;
                if (finished >= FIT_FROM)
                    fitted.push_back({finished, ResidentKilobytes(), HeapKilobytes()});
                if (finished % PROGRESS_EVERY == 0) {
                    std::chrono::duration<double> wall =
                        std::chrono::steady_clock::now() - wallStart;
                    std::fprintf(stderr,
                                 "bench_soak: %d levels, %ld KB resident, %ld KB heap, %.0f s\n",
                                 finished, ResidentKilobytes(), HeapKilobytes(), wall.count());
                }
                if (finished == 100 || finished == 500 || finished == levels) {
                    samples.push_back({finished, ResidentKilobytes(), HeapKilobytes()});
                    if (!json)
                        std::printf("%6d levels: %8ld KB resident, %8ld KB heap\n", finished,
                                    samples.back().residentKb, samples.back().heapKb);
                    std::fflush(stdout);
                }
            });
        };
        bind();
        Engine::HeadlessOptions loop;
        loop.clock = clock.get();
        loop.beforeFrame = [&](std::uint64_t) {
            if (!dispatcher) bind();
            if (running && Engine::Time::TimeSinceStart() - startedAt > LEVEL_TIMEOUT_SECONDS) {
                dispatcher->IsLevelFinished = true;
                dispatcher->FinishLevel(false);
            }
            // A frame after the level's end, once its rewards are in and before Continue builds
            // the next location.
            if (backToTheStart && !running) {
                backToTheStart = false;
                Engine::KeyValueStore::Current().SetInt(
                    Korvane::Core::LevelDispatcher::TOTAL_COMPLETED_KEY, 0);
                dispatcher->SetFirstLevel();
            }
            // Before the next location is built from the counter.
            if (constantLevel > 0 && !running) holdLevel();
            player->BeforeFrame();
        };
        loop.afterFrame = [&] { return finished < levels; };
        Engine::HeadlessPlatform::Run(runtime, loop);
    }
    std::error_code ignored;
    std::filesystem::remove_all(dataDir, ignored);

    const long first = samples.front().residentKb, last = samples.back().residentKb;
    const double growth = static_cast<double>(last - first) / static_cast<double>(first);
    const double slope = SlopeBytesPerLevel(fitted);
    if (json) {
        std::printf("{\"levels\": %d, \"cycle\": %d, \"level\": %d", levels, cycle, constantLevel);
        for (const Sample& sample : samples)
            std::printf(", \"rss_kb_at_%d\": %ld, \"heap_kb_at_%d\": %ld", sample.level,
                        sample.residentKb, sample.level, sample.heapKb);
        std::printf(", \"growth\": %.4f, \"rss_slope_bytes_per_level\": %.1f}\n", growth, slope);
    } else {
        std::printf(
            "growth from level 100 to %d: %+.1f %%; resident memory %+.0f bytes per level\n",
            levels, growth * 100.0, slope);
    }
    if (growth > ALLOWED_GROWTH) {
        std::fprintf(stderr, "bench_soak: resident memory grew %.1f %% (allowed %.0f %%)\n",
                     growth * 100.0, ALLOWED_GROWTH * 100.0);
        return 1;
    }
    return 0;
}
