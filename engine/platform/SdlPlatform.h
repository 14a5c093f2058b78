#pragma once
// The desktop back end: a portrait SDL2 window with an OpenGL ES 3.0 context, mouse and touch
// fed to Input, focus and quit sent to the runtime, and a fixed-step screenshot mode for visual
// tests. Sound goes through SDL too, by engine/audio's SdlAudioDevice, which the game opens in
// onStart; this back end leaves SDL's audio alone.
//
// What an application's main() does:
//     Engine::Runtime runtime;
//     Engine::SdlOptions options = Engine::SdlPlatform::ParseArguments(argc, argv);
//     options.renderer.fontsDirectory = ".../assets/fonts";
//     options.onStart = [](Engine::Runtime& rt) { /* register and load scenes */ };
//     return Engine::SdlPlatform::Run(runtime, options);

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/RenderView.h"
#include "engine/render/gl/Renderer.h"

namespace Engine {

class Runtime;

struct SdlOptions {
    /// Window size in screen units (pixels on a normal screen).
    int width = 540;
    int height = 960;
    /// The widest picture drawn (width / height); a wider window shows it centred between black
    /// bars, interface and all. 0: the picture fills any window.
    float maxAspect = 0.0f;
    std::string title = "Korvane";
    /// Frames to run; 0 runs until the window is closed.
    std::uint64_t frames = 0;
    /// Seconds per frame; 0 measures real time (capped at the target frame rate).
    float fixedDt = 0.0f;
    /// When set, the last frame's picture is written there as PNG.
    std::filesystem::path screenshotPath;
    /// Waits for each frame's pixels before the next frame, as a display's refresh would: a
    /// software renderer without one otherwise queues frames faster than it draws them, and a
    /// frame's time would not include its drawing.
    bool finishEachFrame = false;
    /// Seeds the engine's shared random source before onStart.
    std::optional<std::uint64_t> seed;
    /// The video driver to ask SDL for ("offscreen" for tests); empty: SDL's choice or the
    /// SDL_VIDEODRIVER environment variable.
    std::string videoDriver;
    RendererOptions renderer;

    /// After the window and renderer exist, before the first frame: assemble and load scenes.
    std::function<void(Runtime&)> onStart;
    /// Before each frame (autoplay, scripted input); `frame` counts from 0.
    std::function<void(Runtime&, std::uint64_t frame)> beforeFrame;
    /// After each drawn frame, with what it cost.
    std::function<void(const FrameStats&)> afterFrame;
    /// The view to draw; empty: the main camera's, or the sky and interface only without one.
    std::function<std::optional<RenderView>(glm::ivec2 pixelSize)> view;
};

class SdlPlatform {
public:
    /// Reads --screenshot FILE, --frames N, --seed S, --fixed-dt SECONDS, --width W, --height H.
    /// --screenshot without --frames renders one frame; a screenshot or frame count without
    /// --fixed-dt steps 1/60 s. Throws ArgumentError naming the bad argument. With `others`,
    /// arguments it does not know are handed back there in order (the game's own) instead of
    /// being an error.
    static SdlOptions ParseArguments(int argc, const char* const* argv,
                                     std::vector<std::string>* others = nullptr);

    /// Opens the window and runs frames until done; returns the process exit code (0 on success).
    /// Errors (no video, no GL ES 3.0, a failed screenshot) are logged and give 1. Always ends
    /// with Runtime::Quit(), so quit listeners (saving) run once.
    static int Run(Runtime& runtime, const SdlOptions& options);

    /// Why SDL cannot open a window with `driver` here, or nothing when it can.
    static std::optional<std::string> VideoUnavailable(const std::string& driver);
    /// Whether the machine has EGL and OpenGL ES libraries at all: a visual test may skip only
    /// when it has not.
    static bool GlLibrariesPresent();
};

}  // namespace Engine
