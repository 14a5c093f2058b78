// The battle scene drawn by the software renderer (Mesa llvmpipe, offscreen) with 10 and 500
// units on the field: draw calls per frame and the frame time of the whole window loop.
//
//   bench_render [--json] [--frames N]

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

#include "bench/BenchOptions.h"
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

struct Result {
    double drawCalls = 0;
    double frameMs = 0;
    bool ok = false;
};

// Both armies on the first location, half of each kind of look, standing where they were put.
Result Measure(int units, int frames) {
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "korvane-bench-render";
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
        for (int i = 0; i < 150; ++i)
            rt.Frame(1.0f / 60.0f);  // the first location and the camera's glide
        Engine::Scene& scene = *rt.Scenes().ActiveScene();
        Core::UnitFactory& factory = *scene.FindObjectOfType<Core::GameInit>()->Factory();
        const char* kinds[] = {"Melee_1", "Ranged_1", "Barricade_1", "Enemy_Standard", "Enemy_Axe"};
        Engine::SeededRandom random(3);
        for (int i = 0; i < units; ++i) {
            const char* kind = kinds[i % 5];
            bool enemy = kind[0] == 'E';
            glm::vec3 p(static_cast<float>(random.NextDouble() * 12 - 6), 0.0f,
                        static_cast<float>((enemy ? 22.0 : 6.0) + random.NextDouble() * 12));
            auto* config = GameAssets::Shared().Units->FindByTemplate(kind);
            factory.Create(*config->Template(), p, enemy ? Core::Team::Enemy : Core::Team::Player,
                           1, 0);
        }
    };
    Result result;
    int counted = 0;
    auto last = std::chrono::steady_clock::now();
    options.afterFrame = [&](const Engine::FrameStats& stats) {
        auto now = std::chrono::steady_clock::now();
        if (counted++ > 0) {  // the first frame builds the atlas and uploads meshes
            result.drawCalls += stats.drawCalls;
            result.frameMs += std::chrono::duration<double, std::milli>(now - last).count();
        }
        last = now;
    };
    result.ok = Engine::SdlPlatform::Run(runtime, options) == 0 && counted > 1;
    if (counted > 1) {
        result.drawCalls /= counted - 1;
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
    Engine::Log::SetConsoleEnabled(false);
    if (!json) std::printf("%8s %12s %14s\n", "units", "draw calls", "frame ms");
    for (int units : {10, 500}) {
        Result r = Measure(units, frames);
        if (!r.ok) {
            std::fprintf(stderr, "bench_render: the offscreen window did not run\n");
            return 1;
        }
        if (json)
            std::printf("{\"units\": %d, \"draw_calls\": %.1f, \"frame_ms\": %.2f}\n", units,
                        r.drawCalls, r.frameMs);
        else
            std::printf("%8d %12.1f %14.2f\n", units, r.drawCalls, r.frameMs);
    }
    return 0;
}
