// Soak: one long autoplayed game (1,000 levels by default) in one process, built with the
// sanitizers (`cmake --preset soak && cmake --build --preset soak`), reporting resident memory
// after 100, 500 and the last level. Memory that grows with the levels played fails the run:
// from the 100th level on it must stay within 5 %.
//   bench_soak [--json] [--levels N] [--seed S]

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchOptions.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/platform/Runtime.h"
#include "engine/time/Time.h"
#include "game/Autoplay/AutoplayPlayer.h"
#include "game/Core/Level/LevelDispatcher.h"
#include "game/Scenes/BattleScene.h"
#include "game/Scenes/GameAssets.h"

namespace {

constexpr double LEVEL_TIMEOUT_SECONDS = 900.0;  // game seconds; then the level counts as lost
constexpr double ALLOWED_GROWTH = 0.05;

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

}  // namespace

int main(int argc, char** argv) {
    Bench::BenchOptions args("bench_soak", "bench_soak [--json] [--levels N] [--seed S]", argc,
                             argv);
    const bool json = args.Flag("--json");
    const int levels = args.Count("--levels", 1000, 100, 1000000);
    const int seed = args.Count("--seed", 1, 0, 1 << 30);
    args.Finish();

    std::string dataDir = "/tmp/korvane-soak-" + std::to_string(::getpid());
    Engine::Log::SetConsoleEnabled(false);
    Engine::Random::Seed(static_cast<std::uint64_t>(seed));
    auto clock = std::make_shared<Engine::ManualClock>();
    std::vector<std::pair<int, long>> samples;
    int finished = 0;
    {
        Engine::Runtime runtime({clock, dataDir});
        Engine::Scene& scene =
            Korvane::Scenes::LoadBattleScene(runtime, Korvane::GameAssets::Shared());
        auto* dispatcher = scene.FindObjectOfType<Korvane::Core::LevelDispatcher>();
        Korvane::Autoplay::AutoplayPlayer player(scene, static_cast<std::uint64_t>(seed));
        double startedAt = 0.0;
        bool running = false;
        dispatcher->OnLevelStarted.Add([&](Korvane::Core::LevelLocation&) {
            startedAt = Engine::Time::TimeSinceStart();
            running = true;
        });
        dispatcher->OnLevelFinished.Add([&](bool) {
            running = false;
            ++finished;
            if (finished == 100 || finished == 500 || finished == levels) {
                samples.emplace_back(finished, ResidentKilobytes());
                if (!json)
                    std::printf("%6d levels: %8ld KB resident\n", finished, samples.back().second);
                std::fflush(stdout);
            }
        });
        Engine::HeadlessOptions loop;
        loop.clock = clock.get();
        loop.beforeFrame = [&](std::uint64_t) {
            if (running && Engine::Time::TimeSinceStart() - startedAt > LEVEL_TIMEOUT_SECONDS) {
                dispatcher->IsLevelFinished = true;
                dispatcher->FinishLevel(false);
            }
            player.BeforeFrame();
        };
        loop.afterFrame = [&] { return finished < levels; };
        Engine::HeadlessPlatform::Run(runtime, loop);
    }
    std::error_code ignored;
    std::filesystem::remove_all(dataDir, ignored);

    const long first = samples.front().second, last = samples.back().second;
    const double growth = static_cast<double>(last - first) / static_cast<double>(first);
    if (json) {
        std::printf("{\"levels\": %d", levels);
        for (const auto& [level, kb] : samples)
            std::printf(", \"rss_kb_at_%d\": %ld", level, kb);
        std::printf(", \"growth\": %.4f}\n", growth);
    } else {
        std::printf("growth from level 100 to %d: %+.1f %%\n", levels, growth * 100.0);
    }
    if (growth > ALLOWED_GROWTH) {
        std::fprintf(stderr, "bench_soak: resident memory grew %.1f %% (allowed %.0f %%)\n",
                     growth * 100.0, ALLOWED_GROWTH * 100.0);
        return 1;
    }
    return 0;
}
