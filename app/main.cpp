// The korvane executable: the game in a window, or headless with the autoplay, or the crowd
// benchmark scene.

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/SdlAudioDevice.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/StartupTrace.h"
#include "engine/platform/QuitSignals.h"
#include "engine/platform/Runtime.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/storage/DataDirectory.h"
#include "game/Autoplay/AutoplayPlayer.h"
#include "game/Autoplay/AutoplayRunner.h"
#include "game/Autoplay/BalanceLab.h"
#include "game/Benchmark/HeadlessBenchmark.h"
#include "game/Core/Level/LevelDispatcher.h"
#include "game/Launch/LaunchOptions.h"
#include "game/Launch/Profile.h"
#include "game/Replay/ReplayPlayer.h"
#include "game/Replay/ReplayRecorder.h"
#include "game/Scenes/BattleScene.h"
#include "game/Scenes/GameArt.h"
#include "game/Scenes/GameAssets.h"
#include "game/Scenes/LoaderScene.h"
#include "game/Scenes/Panels/PanelBuilder.h"
#include "game/Scenes/Panels/PanelGallery.h"

namespace {

namespace fs = std::filesystem;
using Korvane::Launch::LaunchOptions;

// Why no window can be shown here, or nothing. SDL falls back to an invisible offscreen window
// where no display exists, so the display is looked for first.
std::optional<std::string> NoDisplay() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (!driver && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        return std::string("neither DISPLAY nor WAYLAND_DISPLAY is set");
    return Engine::SdlPlatform::VideoUnavailable(driver ? driver : "");
}

int RunBenchmark(const LaunchOptions& o) {
    Korvane::Benchmark::BenchmarkRunOptions options;
    options.seconds = o.seconds;
    options.speedUpEvery = o.speedUpEvery;
    const std::pair<const char*, Engine::NavAvoidanceQuality> qualities[] = {
        {"none", Engine::NavAvoidanceQuality::None},
        {"low", Engine::NavAvoidanceQuality::Low},
        {"medium", Engine::NavAvoidanceQuality::Medium},
        {"high", Engine::NavAvoidanceQuality::High}};
    for (auto [name, quality] : qualities)
        if (o.quality == name) options.quality = quality;
    return Korvane::Benchmark::RunHeadlessBenchmark(options);
}

int RunBalance(const LaunchOptions& o) {
    Korvane::Autoplay::BalanceOptions options;
    options.firstSeed = o.firstSeed;
    options.lastSeed = o.lastSeed;
    options.levels = o.levels;
    options.maxAttempts = o.maxAttempts;
    options.jobs = o.jobs;
    options.out = o.out;
    options.merge = o.merge;
    if (!options.merge.empty()) return Korvane::Autoplay::MergeBalance(options, std::cerr);
    return Korvane::Autoplay::RunBalance(options, std::cerr);
}

int RunHeadless(const LaunchOptions& o) {
    Korvane::Autoplay::AutoplayOptions options;
    options.levels = o.levels;
    options.seed = o.seed;
    options.dataDirectory = o.dataDirectory;
    options.fresh = o.fresh;
    options.json = o.json;
    // Each level's report is written as it comes; keeping them all would grow with the run.
    options.keepLevelReports = false;
    // Start-up timings end with the battle's first frame.
    if (o.startupTimings) options.maxFrames = 1;
    auto summary = Korvane::Autoplay::RunAutoplay(options, std::cout, std::cerr);
    if (!summary.saveFailure.empty()) {
        std::cerr << "korvane: the progress could not be saved: " << summary.saveFailure << '\n';
        return 1;
    }
    return 0;
}

// The profile a run uses, ready to be written and claimed for this run (`claim` keeps it): a
// directory that cannot hold it, or one another game plays on, is an error before anything is
// played. A picture or a timing goes on there without saving.
fs::path PrepareProfile(const LaunchOptions& o, Engine::DataDirectory& claim) {
    const fs::path& directory = claim.Root();
    try {
        claim.CheckWritable();
    } catch (const std::exception& e) {
        throw std::runtime_error("the profile cannot be kept: " + std::string(e.what()));
    }
    try {
        Korvane::Launch::ClaimProfile(claim, o.IsOffscreen() ? "offscreen"
                                             : o.autoplay    ? "autoplay"
                                                             : "window");
    } catch (const Korvane::Launch::ProfileInUse& e) {
        if (!o.IsOffscreen()) throw;
        std::cerr << "korvane: " << e.what() << "; this run plays on it without saving\n";
        claim.SetReadOnly(true);
        return directory;
    }
    if (o.fresh)
        if (auto previous = Korvane::Launch::KeepProfileAside(directory))
            std::cerr << "korvane: the previous profile is kept in " << previous->string() << '\n';
    if (o.IsAutoplay())
        std::cerr << "korvane: the autoplay plays on the profile in " << directory.string() << '\n';
    return directory;
}

// The game in a window; with --autoplay (or for a screenshot) the autoplay player plays it.
int RunWindow(const LaunchOptions& o) {
    Engine::SdlOptions window;
    window.width = o.width;
    window.height = o.height;
    // A portrait game: a landscape window shows it whole between bars.
    window.maxAspect =
        Korvane::Scenes::Panels::REFERENCE_WIDTH / Korvane::Scenes::Panels::REFERENCE_HEIGHT;
    window.screenshotPath = o.screenshot;
    window.frames = o.frames;
    window.fixedDt = o.fixedDt;
    // A timed frame is one whose pixels are done.
    window.finishEachFrame = o.startupTimings;
    if (o.seedGiven) window.seed = o.seed;
    // A picture is one frame unless told; pictures and frame counts step 1/60 s unless told.
    if (!o.screenshot.empty() && o.frames == 0) window.frames = 1;
    if ((!o.screenshot.empty() || o.frames > 0) && o.fixedDt == 0.0f) window.fixedDt = 1.0f / 60.0f;
    // Pictures and timings need no display: Mesa draws them offscreen unless a driver was asked
    // for.
    if (o.IsOffscreen() && !std::getenv("SDL_VIDEODRIVER")) window.videoDriver = "offscreen";
    Engine::DataDirectory claim(!o.dataDirectory.empty() ? o.dataDirectory
                                : o.IsAutoplay() ? Korvane::Launch::AutoplayProfileDirectory()
                                                 : Korvane::Launch::PlayerProfileDirectory());
    const fs::path profile = PrepareProfile(o, claim);
    Korvane::Scenes::UseGameArt(window.renderer);

    // A fixed step (screenshots) drives a manual wall clock, so every run of it is the same.
    auto clock = std::make_shared<Engine::ManualClock>();
    Engine::Runtime runtime(
        {window.fixedDt > 0.0f ? std::shared_ptr<Engine::Clock>(clock) : nullptr, profile});
    runtime.Data().SetReadOnly(claim.IsReadOnly());
    runtime.Service<Korvane::Replay::ReplayRecorder>().SetSeed(o.seed);
    std::optional<Korvane::Autoplay::AutoplayPlayer> player;
    // The game starts through its loading screen, which brings the battle scene in.
    window.onStart = [&](Engine::Runtime& rt) {
        // A player at the window hears the game; pictures, timed runs and timings stay silent.
        if (o.screenshot.empty() && o.frames == 0 && !o.startupTimings)
            if (auto device = Engine::SdlAudioDevice::TryCreate())
                Engine::AudioMixer::Current().SetDevice(std::move(device));
        Korvane::Scenes::StartThroughLoader(rt);
    };
    std::uint64_t battleFrames = 0;
    // The first defeat reloads the battle: the player then starts again on the new scene.
    Engine::Ref<Korvane::Core::LevelDispatcher> played;
    window.beforeFrame = [&](Engine::Runtime& rt, std::uint64_t) {
        if (window.fixedDt > 0.0f) clock->AdvanceSeconds(window.fixedDt);
        Engine::Scene& scene = *rt.Scenes().ActiveScene();
        if (!Korvane::Scenes::IsBattleLoaded(scene) || (player && !played)) {
            // A reload (clearing all data) starts through the loader again: so does the player.
            player.reset();
            battleFrames = 0;
            if (!Korvane::Scenes::IsBattleLoaded(scene)) return;
        }
        // After the battle's first frame, once it has opened on its main menu.
        if (++battleFrames == 2) {
            Engine::StartupTrace::Mark("first battle frame");
            if (o.startupTimings) {
                rt.Quit();
                return;
            }
            if (!o.panel.empty()) Korvane::Scenes::Panels::PanelGallery::Open(scene, o.panel);
            if (o.AutoplayPlays()) {
                player.emplace(scene, o.seed);
                played = scene.FindObjectOfType<Korvane::Core::LevelDispatcher>(true);
            }
        }
        if (player) player->BeforeFrame();
    };
    std::uint64_t frames = 0, drawCalls = 0;
    window.afterFrame = [&](const Engine::FrameStats& stats) {
        ++frames;
        drawCalls += static_cast<std::uint64_t>(stats.drawCalls);
    };
    int code = Engine::SdlPlatform::Run(runtime, window);
    if (!window.screenshotPath.empty() && code == 0)
        std::fprintf(stderr, "korvane: wrote %s after %llu frames (%.1f draw calls per frame)\n",
                     window.screenshotPath.c_str(), static_cast<unsigned long long>(frames),
                     frames ? static_cast<double>(drawCalls) / static_cast<double>(frames) : 0.0);
    for (const auto& [file, reason] : runtime.Data().FailedWrites()) {
        std::fprintf(stderr, "korvane: the progress could not be saved: %s\n", reason.c_str());
        code = 1;
    }
    return code;
}

int Run(LaunchOptions o) {
    if (!o.replay.empty()) {
        if (!o.screenshot.empty()) {
            std::cerr << "korvane: --replay plays headless; --screenshot is not offered with it\n";
            return 2;
        }
        return Korvane::Replay::RunReplay(o.replay, o.force, std::cout, std::cerr);
    }
    if (o.balance) return RunBalance(o);
    if (o.scene == "benchmark") return RunBenchmark(o);
    if (o.headless) return RunHeadless(o);
    // Offscreen needs no probe first (it would set up the GL driver twice): the window back end
    // reports what is missing and ends with status 1.
    if (o.IsOffscreen()) return RunWindow(o);
    if (auto reason = NoDisplay()) {
        std::cerr << "korvane: no display here (" << *reason
                  << "); playing headless with the autoplay\n";
        o.headless = true;
        return RunHeadless(o);
    }
    return RunWindow(o);
}

// A fatal signal leaves the level's replay and a crash note, best effort (the process is already
// broken), then dies of the signal as it would have.
void OnFatalSignal(int signal) {
    std::signal(signal, SIG_DFL);
    if (auto* recorder = Korvane::Replay::ReplayRecorder::Find()) {
        const fs::path note =
            recorder->WriteCrash(std::string("fatal signal ") + std::to_string(signal));
        if (!note.empty())
            std::fprintf(stderr, "korvane: crashed; the level's replay and a note are in %s\n",
                         note.parent_path().c_str());
    }
    std::raise(signal);
}

}  // namespace

int main(int argc, char** argv) {
    LaunchOptions options;
    try {
        std::error_code ec;
        fs::path cwd = fs::current_path(ec);
        options = Korvane::Launch::ParseLaunchOptions({argv + 1, argv + argc}, cwd);
    } catch (const Korvane::Launch::UsageError& e) {
        std::fprintf(stderr, "korvane: %s\n\n%s", e.what(), Korvane::Launch::LaunchUsage().c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(Korvane::Launch::LaunchUsage().c_str(), stdout);
        return 0;
    }
    if (options.startupTimings) {
        Engine::StartupTrace::Enable();
        Engine::StartupTrace::Mark("main");
    }
    // A signal asks the loop to stop; the quit that follows saves, as closing the window does.
    Engine::QuitSignals::Install();
    for (int fatal : {SIGSEGV, SIGABRT, SIGFPE, SIGBUS, SIGILL})
        std::signal(fatal, OnFatalSignal);
    int code = 0;
    try {
        code = Run(options);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "korvane: %s\n", e.what());
        code = 1;
        const fs::path& note = Korvane::Replay::ReplayRecorder::LastCrashNote();
        if (!note.empty())
            std::fprintf(stderr, "korvane: the level's replay and a crash note are in %s\n",
                         note.parent_path().c_str());
    }
    if (options.startupTimings) std::fputs(Engine::StartupTrace::Report().c_str(), stderr);
    if (int signal = Engine::QuitSignals::Received()) {
        std::fprintf(stderr, "korvane: stopped by %s; progress saved\n",
                     Engine::QuitSignals::Name(signal));
        return code != 0 ? code : 128 + signal;
    }
    return code;
}
