// The battle scene drawn by the software renderer (Mesa llvmpipe, offscreen) with 10, 200 and 500
// units on the field, their figures animated and (for comparison) held still: draw calls per
// frame, the frame time of the whole window loop and the time spent gathering what to draw.
//
//   bench_render [--json] [--frames N]

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

#include "bench/BenchOptions.h"
#include "engine/anim/Animator.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/Runtime.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/render/SpriteAtlas.h"
#include "game/Core/Level/GameInit.h"
#include "game/Core/Level/LevelDispatcher.h"
#include "game/Core/Units/UnitConfig.h"
#include "game/Core/Units/UnitFactory.h"
#include "game/Scenes/BattleScene.h"
#include "game/Scenes/GameArt.h"
#include "game/Scenes/GameAssets.h"

using namespace Korvane;

namespace {

// The three figures hold running sums while frames arrive and become per-frame means at the end of
// Measure. They are meant to be used only when `ok` is true.
struct Result {
    double drawCalls = 0;
    double instances = 0;
    double frameMs = 0;
    bool ok = false;
};

// Both armies on the first location, half of each kind of look, standing where they were put.
Result Measure(int units, int frames, bool animated) {
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "korvane-bench-render";
    // Clears what an earlier measurement left, so each one starts from an empty state.
    std::filesystem::remove_all(dir);
    auto clock = std::make_shared<Engine::ManualClock>();
    Engine::Runtime runtime({clock, dir});
    Engine::SdlOptions options;
    options.videoDriver = "offscreen";
    options.frames = static_cast<std::uint64_t>(frames);
    options.fixedDt = 1.0f / 60.0f;
    Scenes::UseGameArt(options.renderer);
    options.onStart = [&](Engine::Runtime& rt) {
        Scenes::LoadBattleScene(rt, GameAssets::Shared());
        // At 1/60 s each, these are 2.5 seconds of game time, run before any of the measured units
        // is placed.
        for (int i = 0; i < 150; ++i)
            rt.Frame(1.0f / 60.0f);  // the first location and the camera's glide
        Engine::Scene& scene = *rt.Scenes().ActiveScene();
        Core::UnitFactory& factory = *scene.FindObjectOfType<Core::GameInit>()->Factory();
        const char* kinds[] = {"Melee_1",        "Ranged_1",  "Barricade_1",
                               "Enemy_Standard", "Enemy_Axe", "Tank"};
        // The seed is the same in every call, so the animated and the still run of one size place
        // their units alike and differ only in the animators.
        Engine::SeededRandom random(3);
        for (int i = 0; i < units; ++i) {
            // Cycles through the kinds, so their numbers differ by at most one: 10 units are two
            // each of the first four kinds and one each of the last two.
            const char* kind = kinds[i % 6];
            // The side follows from the first letter of the template name, so renaming or adding a
            // kind can change its team.
            bool enemy = kind[0] == 'E';
            // x lies between -6 and 6. Enemies get z from 22 to 34 and the others 6 to 18, which
            // leaves a gap of 4 units between the armies.
            glm::vec3 p(static_cast<float>(random.NextDouble() * 12 - 6), 0.0f,
                        static_cast<float>((enemy ? 22.0 : 6.0) + random.NextDouble() * 12));
            auto* config = GameAssets::Shared().Units->FindByTemplate(kind);
            auto& unit = factory.Create(*config->Template(), p,
                                        enemy ? Core::Team::Enemy : Core::Team::Player, 1, 0);
            // A unit without an Animator is left as it is.
            if (!animated)
                if (auto* animator = unit.GetComponent<Engine::Animator>())
                    animator->SetEnabled(false);
        }
    };
    Result result;
    int counted = 0;
    // Set before the window loop starts, so the first interval would also contain the startup.
    // That interval is never added to the sums.
    auto last = std::chrono::steady_clock::now();
    options.afterFrame = [&](const Engine::FrameStats& stats) {
        auto now = std::chrono::steady_clock::now();
        // The post-increment makes the test see 0 on the first frame, yet counts that frame. After
        // 120 frames `counted` is 120 and 119 of them have been summed.
        if (counted++ > 0) {  // the first frame builds the atlas and uploads meshes
            result.drawCalls += stats.drawCalls;
            result.instances += stats.instances;
            // Measures from the end of one callback to the next, so it covers everything the loop
            // does in between, not just the drawing.
            result.frameMs += std::chrono::duration<double, std::milli>(now - last).count();
        }
        // Uses the reading taken on entry, so the time spent in this callback falls into the next
        // interval and none is lost.
        last = now;
    };
    // Run has to stay on the left of `&&`, because `counted` gets its value from the callbacks
    // during that call. At least two frames are needed, as the first contributes nothing.
    result.ok = Engine::SdlPlatform::Run(runtime, options) == 0 && counted > 1;
    // Guards the divisor, which is the number of frames summed; with one frame or none it would be
    // 0 or -1.
    if (counted > 1) {
        result.drawCalls /= counted - 1;
        result.instances /= counted - 1;
        result.frameMs /= counted - 1;
    }
    return result;
}

}  // namespace

int main(int argc, char** argv) {
    Bench::BenchOptions args("bench_render", "bench_render [--json] [--frames N]", argc, argv);
    const bool json = args.Flag("--json");
    const int frames = args.Count("--frames", 120, 1, 1000000);
    args.Finish();
    // Keeps the engine's console log from mixing with the table or the JSON lines.
    Engine::Log::SetConsoleEnabled(false);
    if (!json)
        std::printf("%8s %10s %12s %12s %14s\n", "units", "figures", "draw calls", "instances",
                    "frame ms");
    for (int units : {10, 200, 500}) {
        // Animated and still runs of one size follow each other, so the two lines to compare are
        // adjacent. Each goes through Measure with a new runtime and scene.
        for (bool animated : {true, false}) {
            Result r = Measure(units, frames, animated);
            // A failed measurement ends the program with status 1. Lines printed before it remain
            // valid, as each was flushed once complete.
            if (!r.ok) {
                std::fprintf(stderr, "bench_render: the offscreen window did not run\n");
                return 1;
            }
            const char* figures = animated ? "animated" : "still";
            if (json)
                std::printf(
                    "{\"units\": %d, \"figures\": \"%s\", \"draw_calls\": %.1f, "
                    "\"instances\": %.0f, \"frame_ms\": %.2f}\n",
                    units, figures, r.drawCalls, r.instances, r.frameMs);
            else
                std::printf("%8d %10s %12.1f %12.0f %14.2f\n", units, figures, r.drawCalls,
                            r.instances, r.frameMs);
            std::fflush(stdout);
        }
    }
    return 0;
}
