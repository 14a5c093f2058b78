// Battle benchmarks: the frame cost of the battle systems with many fighting units (grid foe
// search beside a scan of the registry), the CPU cost of animating the game's figures, and
// whole autoplayed levels against real time.
//
//   bench_battle --help for the options

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <time.h>
#include <unistd.h>

#include "bench/BenchOptions.h"
#include "engine/anim/Animator.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavSurface.h"
#include "engine/nav/NavWorld.h"
#include "engine/platform/Runtime.h"
#include "engine/storage/KeyValueStore.h"
#include "game/Autoplay/AutoplayRunner.h"
#include "game/Core/Level/LevelDispatcher.h"
#include "game/Core/Units/UnitClasses.h"
#include "game/Core/Units/UnitConfig.h"
#include "game/Core/Units/UnitFactory.h"
#include "game/Scenes/EffectTemplates.h"
#include "game/Scenes/GameAssets.h"
#include "game/Scenes/UnitTemplates.h"
#include "game/Visual/Units/TankAnimation.h"
#include "game/Visual/Units/UnitAnimation.h"

using namespace Korvane;
using Clock = std::chrono::steady_clock;

namespace {

// A flat walkable field 2 (half + 10) wide and 2 (depth + 10) deep, built at once.
void AddGround(Engine::Scene& scene, float half, float depth) {
    Engine::GameObject& ground = scene.CreateGameObject("Ground");
    ground.SetActive(false);
    ground.AddComponent<Engine::NavSurface>().Geometry.AddGround({0, -0.5f, 0},
                                                                 {half + 10, 0.5f, depth + 10});
    ground.SetActive(true);
    Engine::NavWorld::Current().Mesh().Flush();
}

// Mean cost per frame of the battle systems, which run from the start of the frame to the tween
// phase: Starts, Updates (unit timers, states, foe search, attacks, damage, events) and
// routines. A second of warm-up first, so everyone has found a foe.
double MeanSystemsMs(Engine::Runtime& runtime, Engine::ManualClock& clock, int frames) {
    Clock::time_point begin;
    double total = 0.0;
    bool measuring = false;
    runtime.AddPhaseHandler(Engine::FramePhase::Input, [&] { begin = Clock::now(); });
    runtime.AddPhaseHandler(Engine::FramePhase::Tweens, [&] {
        if (measuring)
            total += std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
    });
    constexpr float dt = 1.0f / 60.0f;
    for (int i = 0; i < 60; ++i)
        runtime.Frame(dt);
    measuring = true;
    for (int i = 0; i < frames; ++i) {
        clock.AdvanceSeconds(dt);
        runtime.Frame(dt);
    }
    return total / frames;
}

struct Fight {
    double ms;  // mean battle-systems cost per frame
};

// Two armies deployed in depth on either side of a front: the front ranks fight, the ranks behind
// keep searching. Nobody dies (huge health), so the count stays fixed; damage, attacks and their
// events still happen.
Fight MeasureFight(int units, bool scan, int frames) {
    auto clock = std::make_shared<Engine::ManualClock>();
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "korvane-bench-battle";
    Engine::Runtime runtime({clock, dir});
    int index = runtime.Scenes().RegisterScene("Bench", [](Engine::Scene&) {});
    runtime.Scenes().LoadScene(index);
    Engine::Scene& scene = *runtime.Scenes().ActiveScene();
    float half = 20.0f;
    float depth = 10.0f + static_cast<float>(units) / 40.0f;
    AddGround(scene, half, depth);

    Core::UnitBattleStatsConfig stats;
    stats.BaseHealth = 1e12f;
    stats.BaseDamage = 1.0f;
    stats.AttackCooldown = 1.0f;
    stats.SearchRange = 14.0f;
    stats.AttackRange = 1.5f;
    std::deque<Core::UnitConfig> configs;
    auto makeTemplate = [&](auto tag, const char* name) -> Core::UnitBehaviour& {
        using T = decltype(tag);
        Engine::GameObject& object = scene.CreateTemplate(name);
        auto& agent = object.AddComponent<Engine::NavAgent>();
        agent.SetQuality(Engine::NavAvoidanceQuality::None);
        agent.SetSpeed(3.0f);
        T& unit = object.AddComponent<T>();
        Core::UnitConfig::Settings settings;
        settings.Name = name;
        settings.TemplateName = name;
        settings.BattleStatsConfig = &stats;
        configs.emplace_back(settings).SetTemplate(&unit);
        return unit;
    };
    Core::UnitBehaviour& player = makeTemplate(Core::MeleePlayer{}, "Player");
    Core::UnitBehaviour& enemy = makeTemplate(Core::MeleeEnemy{}, "Enemy");

    Core::UnitFactory factory;
    factory.SetSearchByScan(scan);
    Engine::SeededRandom random(7);
    for (int i = 0; i < units; ++i) {
        bool isPlayer = i % 2 == 0;
        glm::vec3 p(
            static_cast<float>(random.NextDouble() * 2 * half - half), 0.0f,
            (isPlayer ? -1.0f : 1.0f) * static_cast<float>(0.5 + random.NextDouble() * depth));
        auto& unit = factory.Create(isPlayer ? player : enemy, p,
                                    isPlayer ? Core::Team::Player : Core::Team::Enemy, 1, 0);
        unit.SetFinalDestination(p);  // ranks hold their ground: the field stays the same
    }

    return {MeanSystemsMs(runtime, *clock, frames)};
}

struct Animation {
    double animatedMs;  // per frame, Starts to routines, figures animated
    double stillMs;     // the same battle with every figure's animation switched off
};

// The game's own unit templates (every figure, skin choice, shot and flash), two armies of
// mixed kinds that walk up, fight and never die. Animation changes nothing in the battle, so
// both runs play the same frames; the difference is what animating the figures costs.
double MeasureFigures(int units, bool animated, int frames) {
    auto clock = std::make_shared<Engine::ManualClock>();
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "korvane-bench-anim";
    Engine::Runtime runtime({clock, dir});
    std::deque<Core::UnitBattleStatsConfig> stats;
    std::deque<Core::UnitConfig> configs;
    Scenes::UnitTemplateMap templates;
    int index = runtime.Scenes().RegisterScene("Bench", [&](Engine::Scene& scene) {
        templates = Scenes::BuildUnitTemplates(scene, *GameAssets::Shared().Units,
                                               Scenes::BuildEffectTemplates(scene));
        // Their own configurations: the same stats with health that never runs out.
        for (auto& [name, unit] : templates) {
            Core::UnitBattleStatsConfig& s = stats.emplace_back(unit->BattleConfig());
            s.BaseHealth = 1e12f;
            Core::UnitConfig::Settings settings;
            settings.Name = settings.TemplateName = name;
            settings.Class = unit->Config->Class();
            settings.BattleStatsConfig = &s;
            unit->Config = &configs.emplace_back(settings);
        }
    });
    runtime.Scenes().LoadScene(index);
    Engine::Scene& scene = *runtime.Scenes().ActiveScene();
    const float half = 20.0f, depth = 10.0f + static_cast<float>(units) / 40.0f;
    AddGround(scene, half, depth);

    const char* players[] = {"Melee_1",  "Melee_2", "Melee_3",    "Ranged_1",
                             "Ranged_2", "Tank",    "Barricade_1"};
    const char* enemies[] = {"Enemy_Standard", "Enemy_Axe", "Enemy_Chainsaw"};
    Core::UnitFactory factory;
    Engine::SeededRandom random(7);
    for (int i = 0; i < units; ++i) {
        const bool isPlayer = i % 2 == 0;
        const char* kind = isPlayer ? players[(i / 2) % 7] : enemies[(i / 2) % 3];
        glm::vec3 p(
            static_cast<float>(random.NextDouble() * 2 * half - half), 0.0f,
            (isPlayer ? -1.0f : 1.0f) * static_cast<float>(1.0 + random.NextDouble() * depth));
        auto& unit = factory.Create(*templates.at(kind), p,
                                    isPlayer ? Core::Team::Player : Core::Team::Enemy, 1, 0);
        unit.SetFinalDestination({p.x, 0.0f, -p.z});
        if (!animated) {
            for (Engine::Component* c : unit.Owner().GetComponents<Engine::Component>())
                if (dynamic_cast<Engine::Animator*>(c) || dynamic_cast<Visual::UnitAnimation*>(c) ||
                    dynamic_cast<Visual::TankAnimation*>(c))
                    c->SetEnabled(false);
        }
    }
    return MeanSystemsMs(runtime, *clock, frames);
}

Animation MeasureAnimation(int units, int frames) {
    // Interleaved and repeated, the lowest of three each, so a busy moment of the machine
    // does not land on one side only.
    Animation best{1e9, 1e9};
    for (int round = 0; round < 3; ++round) {
        best.stillMs = std::min(best.stillMs, MeasureFigures(units, false, frames));
        best.animatedMs = std::min(best.animatedMs, MeasureFigures(units, true, frames));
    }
    return best;
}

struct LevelRun {
    // Game seconds per wall second over the whole span, from the first frame to the end of the
    // shopping after the level: every frame stepped counts, the menus' frames too.
    double speedup;
    double wallSeconds;
    // The level alone, from its start to its result: the battle's own cost.
    double levelSpeedup;
    // The whole span again, per second of this thread's processor time: what one core of its
    // own would give on a busy machine.
    double cpuSpeedup;
};

double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// One autoplayed level L from a profile that has won L - 1 levels in a row.
LevelRun MeasureLevel(int level) {
    // A folder of this process's own: other runs of the benchmark may be playing beside it.
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("korvane-bench-level-" + std::to_string(level) + "-" +
                                 std::to_string(static_cast<long>(getpid())));
    std::filesystem::remove_all(dir);
    {
        Engine::Runtime runtime({std::make_shared<Engine::ManualClock>(), dir});
        auto& store = Engine::KeyValueStore::Current();
        store.SetInt(Core::LevelDispatcher::TOTAL_COMPLETED_KEY, level - 1);
        store.SetInt(Core::LevelDispatcher::LEVEL_KEY, level);
        store.SetInt(Core::LevelDispatcher::TOTAL_LOST_KEY, 1);
        store.SetInt("opened_locations_key", 2);
        store.Save();
    }
    Autoplay::AutoplayOptions options;
    options.levels = 1;
    options.seed = static_cast<std::uint64_t>(level);
    options.dataDirectory = dir;
    std::ostringstream quiet;
    // The processor time spans the scene's loading too (the wall time of the summary does not):
    // both are read around the same frames by scaling, so the load is subtracted.
    const double cpuBefore = ThreadCpuSeconds();
    const auto wallBefore = Clock::now();
    Autoplay::AutoplaySummary summary = Autoplay::RunAutoplay(options, quiet, quiet);
    const double cpu = ThreadCpuSeconds() - cpuBefore;
    const double wall = std::chrono::duration<double>(Clock::now() - wallBefore).count();
    std::filesystem::remove_all(dir);
    // The share of the call the span took, by wall time, applied to the processor time.
    const double spanCpu = wall > 0.0 ? cpu * summary.wallSeconds / wall : cpu;
    return {summary.simulatedSeconds / summary.wallSeconds, summary.wallSeconds,
            summary.gameSeconds / summary.levelWallSeconds, summary.simulatedSeconds / spanCpu};
}

// The same level played `repeat` times (it plays the same way each time): the median run.
LevelRun MeasureLevelMedian(int level, int repeat) {
    std::vector<LevelRun> runs;
    for (int i = 0; i < repeat; ++i)
        runs.push_back(MeasureLevel(level));
    std::sort(runs.begin(), runs.end(),
              [](const LevelRun& a, const LevelRun& b) { return a.wallSeconds < b.wallSeconds; });
    return runs[runs.size() / 2];
}

constexpr const char* USAGE =
    "bench_battle [--json] [--frames N] [--only fight,figures,levels] [--levels L,...] "
    "[--repeat N]";
constexpr const char* DETAILS =
    "  fight    battle systems' frame cost with 100 to 2,000 fighting units, grid foe search\n"
    "           beside a scan of the registry (--frames frames each)\n"
    "  figures  what animating the game's figures costs per frame\n"
    "  levels   whole autoplayed levels (default 1,10,30) at the 60 fps step, from the first\n"
    "           frame to the end of the shopping after the level: game seconds per wall\n"
    "           second, the same for the level alone (start to result), and per second of the\n"
    "           thread's processor time (less moved by other work on the machine); the median\n"
    "           of --repeat runs (default 3)\n";

bool Has(const std::vector<std::string>& parts, const char* part) {
    return std::find(parts.begin(), parts.end(), part) != parts.end();
}

}  // namespace

int main(int argc, char** argv) {
    Bench::BenchOptions args("bench_battle", USAGE, argc, argv);
    args.Help(DETAILS);
    const bool json = args.Flag("--json");
    const int frames = args.Count("--frames", 600, 1, 1000000);
    const std::vector<std::string> parts =
        args.Words("--only", {"fight", "figures", "levels"}, {"fight", "figures", "levels"});
    const std::vector<int> levels = args.Counts("--levels", {1, 10, 30}, 1, 1000);
    const int repeat = args.Count("--repeat", 3, 1, 100);
    args.Finish();
    Engine::Log::SetConsoleEnabled(false);
    if (Has(parts, "fight")) {
        if (!json) std::printf("%8s %12s %12s\n", "units", "grid ms", "scan ms");
        for (int units : {100, 500, 1000, 2000}) {
            Fight grid = MeasureFight(units, false, frames);
            Fight scan = MeasureFight(units, true, frames);
            if (json)
                std::printf("{\"units\": %d, \"ms\": %.4f, \"brute_ms\": %.4f}\n", units, grid.ms,
                            scan.ms);
            else
                std::printf("%8d %12.4f %12.4f\n", units, grid.ms, scan.ms);
            std::fflush(stdout);
        }
    }
    if (Has(parts, "figures")) {
        if (!json)
            std::printf("%8s %14s %12s %14s %16s\n", "figures", "animated ms", "still ms",
                        "animation ms", "per unit us");
        for (int units : {10, 100, 500}) {
            Animation a = MeasureAnimation(units, frames);
            const double cost = a.animatedMs - a.stillMs;
            if (json)
                std::printf(
                    "{\"figures\": %d, \"animated_ms\": %.4f, \"still_ms\": %.4f, "
                    "\"animation_ms\": %.4f, \"animation_us_per_unit\": %.3f}\n",
                    units, a.animatedMs, a.stillMs, cost, cost * 1000.0 / units);
            else
                std::printf("%8d %14.4f %12.4f %14.4f %16.3f\n", units, a.animatedMs, a.stillMs,
                            cost, cost * 1000.0 / units);
            std::fflush(stdout);
        }
    }
    if (Has(parts, "levels")) {
        if (!json)
            std::printf("%8s %20s %12s %20s %20s\n", "level", "game s per wall s", "wall s",
                        "level alone", "game s per cpu s");
        for (int level : levels) {
            LevelRun run = MeasureLevelMedian(level, repeat);
            if (json)
                std::printf(
                    "{\"level\": %d, \"speedup\": %.1f, \"wall_s\": %.4f, "
                    "\"level_speedup\": %.1f, \"cpu_speedup\": %.1f}\n",
                    level, run.speedup, run.wallSeconds, run.levelSpeedup, run.cpuSpeedup);
            else
                std::printf("%8d %20.1f %12.4f %20.1f %20.1f\n", level, run.speedup,
                            run.wallSeconds, run.levelSpeedup, run.cpuSpeedup);
            std::fflush(stdout);
        }
    }
    return 0;
}
