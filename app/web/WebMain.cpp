// The korvane page's program: the game on the browser back end (with ?bench=N, the benchmark).

#include <nlohmann/json.hpp>

#include "app/web/WebBench.h"
#include "app/web/WebProbe.h"
#include "engine/platform/WebPlatform.h"
#include "game/Scenes/BattleScene.h"
#include "game/Scenes/GameArt.h"
#include "game/Scenes/GameAssets.h"
#include "game/Scenes/LoaderScene.h"

int main() {
    static Korvane::Web::WebBench bench;
    const int benchUnits = Korvane::Web::WebBench::UnitsAsked();
    Engine::WebOptions options;
    Korvane::Scenes::UseGameArt(options.renderer);
    // The benchmark measures every frame's drawing, still or not.
    options.skipUnchangedFrames = benchUnits == 0;
    options.onStart = [benchUnits](Engine::Runtime& runtime) {
        if (benchUnits == 0) {
            Korvane::Scenes::StartThroughLoader(runtime);
            return;
        }
        Korvane::Scenes::LoadBattleScene(runtime, Korvane::GameAssets::Shared());
        bench.Start(runtime, benchUnits);
    };
    options.status = [benchUnits](Engine::Runtime& runtime) {
        if (benchUnits == 0) return Korvane::Web::ProbeGame(runtime);
        nlohmann::json status = nlohmann::json::parse(Korvane::Web::ProbeGame(runtime));
        status["bench"] = nlohmann::json::parse(bench.Report());
        return status.dump();
    };
    if (benchUnits > 0)
        options.afterFrame = [](const Engine::FrameStats& stats, double workMs) {
            bench.AfterFrame(stats, workMs);
        };
    Engine::WebPlatform::Start(std::move(options));
    return 0;
}
