// The korvane page's program: the game on the browser back end (with ?bench=N, the benchmark;
// with ?panel=NAME, the game opens that screen as `--panel NAME` does on the desktop).

#include <emscripten/emscripten.h>

#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "app/web/WebBench.h"
#include "app/web/WebProbe.h"
#include "engine/core/Log.h"
#include "engine/platform/Runtime.h"
#include "engine/platform/WebPlatform.h"
#include "engine/scene/SceneManager.h"
#include "game/Replay/ReplayRecorder.h"
#include "game/Scenes/BattleScene.h"
#include "game/Scenes/GameArt.h"
#include "game/Scenes/GameAssets.h"
#include "game/Scenes/LoaderScene.h"
#include "game/Scenes/Panels/PanelGallery.h"

namespace {

std::string PanelAsked() {
    return emscripten_run_script_string("new URLSearchParams(location.search).get('panel') || ''");
}

// The asked screen, opened once the battle has shown its first frame (as on the desktop).
void OpenAskedPanel(Engine::Runtime& runtime, const std::string& panel, std::string& opened) {
    static int battleFrames = 0;
    Engine::Scene* scene = runtime.Scenes().ActiveScene();
    if (panel.empty() || !opened.empty() || !scene || !Korvane::Scenes::IsBattleLoaded(*scene))
        return;
    if (++battleFrames < 2) return;
    opened = panel;
    try {
        Korvane::Scenes::Panels::PanelGallery::Open(*scene, panel);
    } catch (const std::invalid_argument& e) {
        Engine::Log::Error(std::string("[Page] ?panel: ") + e.what());
        opened = "none";
    }
}

}  // namespace

int main() {
    static Korvane::Web::WebBench bench;
    const int benchUnits = Korvane::Web::WebBench::UnitsAsked();
    Engine::WebOptions options;
    Korvane::Scenes::UseGameArt(options.renderer);
    // The benchmark measures every frame's drawing, still or not.
    options.renderer.skipUnchangedFrames = benchUnits == 0;
    options.onStart = [benchUnits](Engine::Runtime& runtime) {
        if (benchUnits == 0) {
            // Replays live beside the profile, in the browser's storage.
            runtime.Service<Korvane::Replay::ReplayRecorder>();
            Korvane::Scenes::StartThroughLoader(runtime);
            return;
        }
        Korvane::Scenes::LoadBattleScene(runtime, Korvane::GameAssets::Shared());
        bench.Start(runtime, benchUnits);
    };
    static const std::string panel = PanelAsked();
    static std::string opened;
    if (benchUnits == 0)
        options.beforeFrame = [](Engine::Runtime& runtime) {
            OpenAskedPanel(runtime, panel, opened);
        };
    options.status = [benchUnits](Engine::Runtime& runtime) {
        nlohmann::json status = nlohmann::json::parse(Korvane::Web::ProbeGame(runtime));
        if (!opened.empty()) status["panel"] = opened;
        if (benchUnits > 0) status["bench"] = nlohmann::json::parse(bench.Report());
        return status.dump();
    };
    if (benchUnits > 0)
        options.afterFrame = [](const Engine::FrameStats& stats, double workMs) {
            bench.AfterFrame(stats, workMs);
        };
    Engine::WebPlatform::Start(std::move(options));
    return 0;
}
