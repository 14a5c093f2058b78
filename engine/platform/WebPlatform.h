#pragma once
// The browser back end (Emscripten): a WebGL2 canvas drawn by the same GLES3 renderer, touch and
// mouse fed to Input, the page's visibility and focus sent to the runtime, the canvas kept fitted
// to the page and its pixel ratio, sound through OpenAL unlocked by the first gesture, and the data
// directory kept in IndexedDB.
//
// Start() returns at once: saved data is loaded first (asynchronously), then the runtime is made,
// `onStart` assembles the game and the browser's animation frames drive it from then on.
//
//     Engine::WebOptions options;
//     options.renderer.fontsDirectory = "/assets/fonts";
//     options.onStart = [](Engine::Runtime& rt) { /* register and load scenes */ };
//     Engine::WebPlatform::Start(std::move(options));
//
// A hidden page pauses the game (no frames run, and the runtime hears a focus loss, so it saves);
// a page that only loses focus keeps playing and is told of the focus loss.
//
// The page's script sees the back end through `Module.korvane`: `status()` returns a JSON object
// of the back end's state (frames, paused, canvas placement, storage flushes) with the game's own
// under "game"; `hold(true)` stops the frames with the last picture on screen (a still for a test
// or a report) until `hold(false)`; the page's hooks `onReady()`, `onFirstFrame()` and
// `onFailure(reason, text)` are called when set.

#include <filesystem>
#include <functional>
#include <string>

#include "engine/render/RenderView.h"
#include "engine/render/gl/Renderer.h"

namespace Engine {

class Runtime;

struct WebOptions {
    /// The canvas's CSS selector.
    std::string canvas = "#canvas";
    /// Where the data directory lives in the in-memory file system; mounted on IndexedDB.
    std::filesystem::path dataDirectory = "/korvane-data";
    /// The game's page turns on `skipUnchangedFrames`: the browser keeps showing the last
    /// picture, so an idle screen costs no GL work.
    RendererOptions renderer;

    /// After the runtime, canvas and renderer exist, before the first frame.
    std::function<void(Runtime&)> onStart;
    /// Before each frame.
    std::function<void(Runtime&)> beforeFrame;
    /// After each drawn frame, with what it cost and how long the frame's work took (ms).
    std::function<void(const FrameStats&, double workMs)> afterFrame;
    /// The game's part of the status: a JSON object's text.
    std::function<std::string(Runtime&)> status;
};

class WebPlatform {
public:
    /// Begins loading saved data and then runs the game; see above.
    static void Start(WebOptions options);
};

}  // namespace Engine
