// The battle scene drawn by the software renderer (Mesa llvmpipe, offscreen) with 10, 200 and 500
// units on the field, their figures animated and (for comparison) held still: draw calls per
// frame, the frame time of the whole window loop, and where the processor's share of it goes
// (the frame profile: simulation, animation, scene submission, interface layout and drawing, GL
// calls, which with a software renderer include some of its drawing).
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
#include "engine/core/FrameProfile.h"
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

// Holds sums while the window runs and means per counted frame once Measure returns. partsMs is
// indexed by the integer value of FramePart.
struct Result {
    double drawCalls = 0;
    double instances = 0;
    double frameMs = 0;
    double partsMs[Engine::FrameProfile::PART_COUNT] = {};
    bool ok = false;
};

// Both armies on the first location, half of each kind of look, standing where they were put.
Result Measure(int units, int frames, bool animated) {
    // Emptied before the runtime is built, so nothing saved by an earlier measurement carries over
    // into this one.
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "korvane-bench-render";
    std::filesystem::remove_all(dir);
    auto clock = std::make_shared<Engine::ManualClock>();
    Engine::Runtime runtime({clock, dir});
    Engine::SdlOptions options;
    options.videoDriver = "offscreen";
    options.frames = static_cast<std::uint64_t>(frames);
    options.fixedDt = 1.0f / 60.0f;
    Scenes::UseGameArt(options.renderer);
    // Both callbacks capture locals of Measure by reference, so they may only be called while it
    // is still running, which is during the Run call below.
    options.onStart = [&](Engine::Runtime& rt) {
        Scenes::LoadBattleScene(rt, GameAssets::Shared());
        // 150 steps of 1/60 s advance the game by 2.5 seconds before any unit is placed.
        for (int i = 0; i < 150; ++i)
            rt.Frame(1.0f / 60.0f);  // the first location and the camera's glide
        Engine::Scene& scene = *rt.Scenes().ActiveScene();
        Core::UnitFactory& factory = *scene.FindObjectOfType<Core::GameInit>()->Factory();
        const char* kinds[] = {"Melee_1",        "Ranged_1",  "Barricade_1",
                               "Enemy_Standard", "Enemy_Axe", "Tank"};
        // Each call starts from the same seed, so the animated and the still run of one size get
        // the same units in the same places.
        Engine::SeededRandom random(3);
        for (int i = 0; i < units; ++i) {
            // Kinds are dealt out in turn: 10 units make one full round of six plus the first four
            // again.
            const char* kind = kinds[i % 6];
            // The side comes from the first letter of the template name, so the two Enemy_ kinds
            // fight for the enemy and the rest, Tank included, for the player. A new enemy kind
            // needs a name that starts with E.
            bool enemy = kind[0] == 'E';
            // For draws between 0 and 1, x lies within -6 to 6, while z runs from 6 to 18 for the
            // player and from 22 to 34 for enemies. The armies therefore start at least 4 units
            // apart.
            glm::vec3 p(static_cast<float>(random.NextDouble() * 12 - 6), 0.0f,
                        static_cast<float>((enemy ? 22.0 : 6.0) + random.NextDouble() * 12));
            auto* config = GameAssets::Shared().Units->FindByTemplate(kind);
            auto& unit = factory.Create(*config->Template(), p,
                                        enemy ? Core::Team::Enemy : Core::Team::Player, 1, 0);
            // Only the animator is switched off; the figure is still created and drawn, so the two
            // runs differ in animation work. A unit without an animator is left as it is.
            if (!animated)
                if (auto* animator = unit.GetComponent<Engine::Animator>())
                    animator->SetEnabled(false);
        }
    };
    Result result;
    // Counts every finished frame, the skipped first one included, so the number of summed frames
    // is counted - 1.
    int counted = 0;
    auto last = std::chrono::steady_clock::now();
    options.afterFrame = [&](const Engine::FrameStats& stats) {
        auto now = std::chrono::steady_clock::now();
        // With 120 frames, 119 enter the sums. The time is measured from one callback to the next,
        // which covers the whole window loop and not just the drawing.
        if (counted++ > 0) {  // the first frame builds the atlas and uploads meshes
            result.drawCalls += stats.drawCalls;
            result.instances += stats.instances;
            result.frameMs += std::chrono::duration<double, std::milli>(now - last).count();
            for (int part = 0; part < Engine::FrameProfile::PART_COUNT; ++part)
                result.partsMs[part] +=
                    Engine::FrameProfile::Milliseconds(static_cast<Engine::FramePart>(part));
        }
        // Runs after the skipped first frame as well; otherwise the profile of the setup and of
        // that frame would end up in the second frame's parts.
        Engine::FrameProfile::Clear();
        last = now;
    };
    // Switched on before the window starts and off right after, so the profile covers this run
    // alone.
    Engine::FrameProfile::SetEnabled(true);
    // A run that ends normally but has only the first frame also counts as failed, as there is
    // nothing to average.
    result.ok = Engine::SdlPlatform::Run(runtime, options) == 0 && counted > 1;
    Engine::FrameProfile::SetEnabled(false);
    // Guards the divisions: with one frame or none the divisor would be zero or negative.
    if (counted > 1) {
        result.drawCalls /= counted - 1;
        result.instances /= counted - 1;
        result.frameMs /= counted - 1;
        for (double& ms : result.partsMs)
            ms /= counted - 1;
    }
    return result;
}

}  // namespace

// Measures six cases, three unit counts each animated and still, and prints a table row or a JSON
// object for each. The first failed case ends the program with status 1, leaving the rows already
// printed.
int main(int argc, char** argv) {
    Bench::BenchOptions args("bench_render", "bench_render [--json] [--frames N]", argc, argv);
    const bool json = args.Flag("--json");
    const int frames = args.Count("--frames", 120, 1, 1000000);
    args.Finish();
    Engine::Log::SetConsoleEnabled(false);
    using Engine::FramePart;
    auto part = [](const Result& r, FramePart p) { return r.partsMs[static_cast<int>(p)]; };
    if (!json)
        std::printf("%8s %10s %12s %12s %10s %8s %8s %8s %8s %8s\n", "units", "figures",
                    "draw calls", "instances", "frame ms", "sim", "anim", "submit", "ui", "gl");
    for (int units : {10, 200, 500}) {
        for (bool animated : {true, false}) {
            Result r = Measure(units, frames, animated);
            if (!r.ok) {
                std::fprintf(stderr, "bench_render: the offscreen window did not run\n");
                return 1;
            }
            const char* figures = animated ? "animated" : "still";
            // Layout and drawing of the interface are profiled apart but reported as one figure.
            const double ui =
                part(r, FramePart::InterfaceLayout) + part(r, FramePart::InterfaceDrawing);
            if (json)
                std::printf(
                    "{\"units\": %d, \"figures\": \"%s\", \"draw_calls\": %.1f, "
                    "\"instances\": %.0f, \"frame_ms\": %.2f, \"simulation_ms\": %.3f, "
                    "\"animation_ms\": %.3f, \"submission_ms\": %.3f, \"interface_ms\": %.3f, "
                    "\"gl_ms\": %.3f}\n",
                    units, figures, r.drawCalls, r.instances, r.frameMs,
                    part(r, FramePart::Simulation), part(r, FramePart::Animation),
                    part(r, FramePart::SceneSubmission), ui, part(r, FramePart::GlCalls));
            else
                std::printf("%8d %10s %12.1f %12.0f %10.2f %8.3f %8.3f %8.3f %8.3f %8.3f\n", units,
                            figures, r.drawCalls, r.instances, r.frameMs,
                            part(r, FramePart::Simulation), part(r, FramePart::Animation),
                            part(r, FramePart::SceneSubmission), ui, part(r, FramePart::GlCalls));
            // Pushes each row out as soon as it is measured, even when the output goes to a pipe
            // or file and would otherwise be held in the buffer.
            std::fflush(stdout);
        }
    }
    return 0;
}
