// The korvane executable: the game in a window, or headless with the autoplay, or the crowd
// benchmark scene.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/platform/Runtime.h"
#include "engine/platform/SdlPlatform.h"
#include "game/Autoplay/AutoplayPlayer.h"
#include "game/Autoplay/AutoplayRunner.h"
#include "game/Benchmark/HeadlessBenchmark.h"
#include "game/Core/Level/LevelDispatcher.h"
#include "game/Scenes/BattleScene.h"
#include "game/Scenes/GameArt.h"
#include "game/Scenes/GameAssets.h"
#include "game/Scenes/Panels/PanelGallery.h"

namespace {

void Usage() {
    std::puts(
        "usage: korvane [--autoplay] [--screenshot FILE.png --frames N [--panel NAME]] [--seed S] "
        "[--data-dir DIR] [--fresh]\n"
        "       korvane --headless [--levels N] [--seed S] [--data-dir DIR] [--fresh] [--json]\n"
        "       korvane --scene benchmark --headless [--seconds S]");
}

// Why no window can be shown here, or nothing. SDL falls back to an invisible offscreen window
// where no display exists, so the display is looked for first.
std::optional<std::string> NoDisplay() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (!driver && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        return std::string("neither DISPLAY nor WAYLAND_DISPLAY is set");
    return Engine::SdlPlatform::VideoUnavailable(driver ? driver : "");
}

bool Has(const std::vector<std::string>& args, const char* flag) {
    for (const auto& arg : args)
        if (arg == flag) return true;
    return false;
}

std::vector<std::string> Without(std::vector<std::string> args, const char* flag) {
    std::erase(args, std::string(flag));
    return args;
}

// Removes "FLAG VALUE" from `args` and returns VALUE, if the flag is there.
std::optional<std::string> TakeValue(std::vector<std::string>& args, const char* flag) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] != flag) continue;
        if (i + 1 >= args.size()) throw std::invalid_argument(std::string(flag) + " needs a value");
        std::string value = args[i + 1];
        args.erase(args.begin() + static_cast<std::ptrdiff_t>(i),
                   args.begin() + static_cast<std::ptrdiff_t>(i) + 2);
        return value;
    }
    return std::nullopt;
}

int RunHeadless(const std::vector<std::string>& args) {
    Korvane::Autoplay::AutoplayOptions options = Korvane::Autoplay::ParseAutoplayArgs(args);
    Korvane::Autoplay::RunAutoplay(options, std::cout);
    return 0;
}

// The game in a window; with --autoplay (or for a screenshot) the autoplay player plays it.
int RunWindow(int argc, char** argv, bool autoplay) {
    std::vector<std::string> gameArgs;
    Engine::SdlOptions window = Engine::SdlPlatform::ParseArguments(argc, argv, &gameArgs);
    gameArgs = Without(Without(gameArgs, "--autoplay"), "--window");
    // A named screen opened for the picture; the autoplay then keeps its hands off.
    std::optional<std::string> panel = TakeValue(gameArgs, "--panel");
    if (panel) {
        Korvane::Scenes::Panels::PanelGallery::Check(*panel);
        autoplay = false;
    }
    // Pictures need no display: Mesa draws them offscreen unless a driver was asked for.
    if (!window.screenshotPath.empty() && window.videoDriver.empty() &&
        !std::getenv("SDL_VIDEODRIVER"))
        window.videoDriver = "offscreen";
    Korvane::Autoplay::AutoplayOptions options = Korvane::Autoplay::ParseAutoplayArgs(gameArgs);
    if (window.seed) options.seed = *window.seed;
    if (options.fresh) Korvane::Autoplay::ResetProfile(options.dataDirectory);
    Korvane::Scenes::UseGameArt(window.renderer);

    // A fixed step (screenshots) drives a manual wall clock, so every run of it is the same.
    auto clock = std::make_shared<Engine::ManualClock>();
    Engine::Runtime runtime(
        {window.fixedDt > 0.0f ? std::shared_ptr<Engine::Clock>(clock) : nullptr,
         options.dataDirectory});
    Korvane::GameAssets& assets = Korvane::GameAssets::Shared();
    std::optional<Korvane::Autoplay::AutoplayPlayer> player;
    // The first defeat reloads the scene: the autoplay then starts again on the new one.
    Engine::Ref<Korvane::Core::LevelDispatcher> played;
    auto play = [&](Engine::Scene& scene) {
        played = scene.FindObjectOfType<Korvane::Core::LevelDispatcher>();
        player.emplace(scene, options.seed);
    };
    window.onStart = [&](Engine::Runtime& rt) {
        Engine::Scene& scene = Korvane::Scenes::LoadBattleScene(rt, assets);
        if (autoplay) play(scene);
    };
    window.beforeFrame = [&](Engine::Runtime& rt, std::uint64_t frame) {
        if (window.fixedDt > 0.0f) clock->AdvanceSeconds(window.fixedDt);
        // After the first frame, once the scene has opened on its main menu.
        if (panel && frame == 1)
            Korvane::Scenes::Panels::PanelGallery::Open(*rt.Scenes().ActiveScene(), *panel);
        if (player && !played) play(*rt.Scenes().ActiveScene());
        if (player) player->BeforeFrame();
    };
    std::uint64_t frames = 0, drawCalls = 0;
    window.afterFrame = [&](const Engine::FrameStats& stats) {
        ++frames;
        drawCalls += static_cast<std::uint64_t>(stats.drawCalls);
    };
    int code = Engine::SdlPlatform::Run(runtime, window);
    if (!window.screenshotPath.empty() && code == 0)
        std::printf("korvane: wrote %s after %llu frames (%.1f draw calls per frame)\n",
                    window.screenshotPath.c_str(), static_cast<unsigned long long>(frames),
                    frames ? static_cast<double>(drawCalls) / static_cast<double>(frames) : 0.0);
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (Has(args, "--help") || Has(args, "-h")) {
        Usage();
        return 0;
    }
    try {
        for (std::size_t i = 0; i + 1 < args.size(); ++i)
            if (args[i] == "--scene" && args[i + 1] == "benchmark")
                return Korvane::Benchmark::RunHeadlessBenchmark(
                    Korvane::Benchmark::ParseBenchmarkArgs(argc, argv));
        if (Has(args, "--headless")) return RunHeadless(Without(args, "--headless"));
        bool screenshot = Has(args, "--screenshot");
        if (auto reason =
                screenshot ? Engine::SdlPlatform::VideoUnavailable("offscreen") : NoDisplay()) {
            if (screenshot) throw std::runtime_error("cannot render offscreen: " + *reason);
            std::cout << "korvane: no display here (" << *reason
                      << "); playing headless with the autoplay\n";
            return RunHeadless(Without(args, "--autoplay"));
        }
        return RunWindow(argc, argv, Has(args, "--autoplay") || screenshot);
    } catch (const std::invalid_argument& e) {
        std::fprintf(stderr, "korvane: %s\n", e.what());
        Usage();
        return 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "korvane: %s\n", e.what());
        return 1;
    }
}
