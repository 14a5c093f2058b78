/*
 * Reads command-line switches into options and runs the game in an SDL window from them. The run
 * prepares interface art on worker threads while the window and GL context come up, joins the two
 * in a renderer, and then repeats one cycle: drain SDL events, choose a time step, run the frame
 * loop, swap buffers. Window size and picture rectangle are shared by the event handling and the
 * drawing, so a resize reaches both. Failures travel as exceptions to one handler that turns them
 * into an exit code, and the runtime is told to quit on either path. Two separate probes tell a
 * caller beforehand whether a window or the GL libraries can be had.
 */
#include "engine/platform/SdlPlatform.h"

#include "engine/platform/Letterbox.h"

#include <SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstring>
#include <future>
#include <memory>
#include <stdexcept>
#include <thread>

#include "engine/core/Errors.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/StartupTrace.h"
#include "engine/core/WorkerPool.h"
#include "engine/input/Input.h"
#include "engine/platform/AppLoop.h"
#include "engine/platform/Runtime.h"
#include "engine/platform/SdlPointerEvents.h"
#include "engine/time/Time.h"
#include "engine/ui/UiSystem.h"

namespace Engine {

namespace {

// Accepts the text only when the whole of it is one number in T's range. from_chars takes no
// leading space or plus sign, and no minus for unsigned types: "12x" stops before the end and "-1"
// fails for a seed, and both throw.
template <typename T>
T ParseNumber(const std::string& flag, const char* text) {
    T value{};
    const char* end = text + std::strlen(text);
    auto [ptr, ec] = std::from_chars(text, end, value);
    if (ec != std::errc() || ptr != end || *text == '\0')
        throw ArgumentError(Format("{0}: '{1}' is not a valid number", flag, text));
    return value;
}

// std::stof skips leading spaces and accepts words such as "nan" and "inf", so callers must check
// the range themselves. Trailing text, as in "0.5s", leaves `used` short of the length and falls
// through to the same error as a failed conversion.
float ParseFloat(const std::string& flag, const char* text) {
    try {
        std::size_t used = 0;
        float value = std::stof(text, &used);
        if (used == std::strlen(text)) return value;
    } catch (const std::exception&) {
    }
    throw ArgumentError(Format("{0}: '{1}' is not a valid number", flag, text));
}

/// SDL's subsystems and the window with its context, released in reverse order.
struct SdlSession {
    // These stay null or false until the matching step of Run has succeeded, so a failure partway
    // releases just what exists.
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool videoStarted = false;
    ~SdlSession() {
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        // Only what this back end started: the sound device may outlive the window.
        if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
};

/// Keeps the GL driver libraries loaded until the process ends. SDL unloads them with its last
/// window, and the driver's never-freed start-up allocations would then read as leaks to the
/// sanitizers, with no library name left to tell them apart from ours.
void KeepGlDriversLoaded() {
    // A function-local static runs its initialiser once, however many times Run and
    // VideoUnavailable call this.
    static const bool kept = [] {
        for (const char* name : {"libEGL.so.1", "libEGL_mesa.so.0", "libGLESv2.so.2",
                                 "libglapi.so.0", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
            dlopen(name, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);  // absent ones do not matter
        return true;
    }();
    (void)kept;
}

// The drawable's size in real pixels, which on a high-DPI screen is larger than the window's size
// in screen units.
glm::ivec2 PixelSize(SDL_Window* window) {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window, &w, &h);
    return {w, h};
}

// The size in the units SDL reports mouse positions in; event translation needs it beside the
// pixel size.
glm::ivec2 WindowSize(SDL_Window* window) {
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    return {w, h};
}

}  // namespace

// Walks the arguments after the program name, then fills in defaults that depend on which flags
// were seen. Those defaults wait until the loop is over, so the order of the flags does not
// matter.
SdlOptions SdlPlatform::ParseArguments(int argc, const char* const* argv,
                                       std::vector<std::string>* others) {
    SdlOptions options;
    bool framesGiven = false;
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        // Steps `i` onto the flag's value, so the loop does not read that value as a flag of its
        // own. Call it once per flag.
        auto value = [&]() -> const char* {
            if (i + 1 >= argc) throw ArgumentError(flag + ": a value must follow");
            return argv[++i];
        };
        if (flag == "--screenshot") {
            options.screenshotPath = value();
        } else if (flag == "--frames") {
            options.frames = ParseNumber<std::uint64_t>(flag, value());
            if (options.frames == 0) throw ArgumentError("--frames: must be at least 1");
            framesGiven = true;
        } else if (flag == "--seed") {
            options.seed = ParseNumber<std::uint64_t>(flag, value());
        } else if (flag == "--fixed-dt") {
            options.fixedDt = ParseFloat(flag, value());
            // Written as a negated test so that NaN, which fails both comparisons, is rejected
            // too. Refusing 0 keeps 0 free to mean "not given" below.
            if (!(options.fixedDt > 0.0f && options.fixedDt <= 1.0f))
                throw ArgumentError("--fixed-dt: must lie in (0, 1] seconds");
        } else if (flag == "--width" || flag == "--height") {
            int size = ParseNumber<int>(flag, value());
            if (size < 16 || size > 8192) throw ArgumentError(flag + ": must lie in 16..8192");
            (flag == "--width" ? options.width : options.height) = size;
        } else if (others) {
            others->push_back(flag);
        } else {
            throw ArgumentError("unknown argument '" + flag + "'");
        }
    }
    // With --screenshot alone this gives one frame of 1/60 s; with --frames 120 alone, 120 steps
    // that add up to 2 s of game time however long they take to run.
    if (!options.screenshotPath.empty() && !framesGiven) options.frames = 1;
    if ((!options.screenshotPath.empty() || framesGiven) && options.fixedDt == 0.0f)
        options.fixedDt = 1.0f / 60.0f;
    return options;
}

int SdlPlatform::Run(Runtime& runtime, const SdlOptions& options) {
    // Declared outside the try block, so the renderer inside it is destroyed while its GL context
    // still exists, on success and on an exception alike.
    SdlSession sdl;
    int code = 0;
    try {
        // The interface's art needs no GL: it is made on other threads while SDL, the window
        // and the GL driver start up, which take about as long. Every one of those threads is
        // made first: a thread started while the system loads the driver waits until it is
        // loaded (tens of milliseconds).
        std::optional<WorkerPool> artWorkers;
        // hardware_concurrency may return 0 when the count is unknown; the clamp turns that into
        // one worker and caps large machines at eight.
        artWorkers.emplace(
            static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u)));
        // The task uses the pool and the options by reference. The future is declared after the
        // pool, so if start-up throws, its destructor waits for the task before the pool goes
        // away.
        std::future<RendererArt> art = std::async(std::launch::async, [&] {
            return Renderer::PrepareArt(options.renderer, &*artWorkers);
        });
        KeepGlDriversLoaded();
        StartupTrace::Mark("GL driver loaded");
        if (!options.videoDriver.empty())
            SDL_SetHint(SDL_HINT_VIDEODRIVER, options.videoDriver.c_str());
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
            throw SetupError(Format("SDL: no video ({0})", SDL_GetError()));
        // Set only after SDL_Init succeeded, since the session's destructor shuts down the
        // subsystems by this flag.
        sdl.videoStarted = true;
        // SDL reads these attributes when it creates the window and context, so they must be set
        // before both.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        sdl.window = SDL_CreateWindow(
            options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
            options.height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!sdl.window) throw SetupError(Format("SDL: no window ({0})", SDL_GetError()));
        StartupTrace::Mark("window (GL display started)");
        sdl.context = SDL_GL_CreateContext(sdl.window);
        if (!sdl.context)
            throw SetupError(Format("SDL: no OpenGL ES 3.0 context ({0})", SDL_GetError()));
        // Timing is ours (fixed steps or the frame-rate cap), not the display's.
        SDL_GL_SetSwapInterval(0);
        StartupTrace::Mark("window and GL context");

        glm::ivec2 pixels = PixelSize(sdl.window);
        ViewportRect content = Letterbox(pixels, options.maxAspect);
        UiSystem::Current().SetScreenSize(glm::vec2(content.size));
        // Blocks until the art is done and rethrows here whatever PrepareArt threw. Only then may
        // the pool be dropped.
        RendererArt madeArt = art.get();
        artWorkers.reset();
        StartupTrace::Mark("renderer: art ready");
        Renderer renderer(runtime, options.renderer, std::move(madeArt));
        StartupTrace::Mark("renderer: interface and atlas upload");
        if (options.seed) Random::Seed(*options.seed);
        if (options.onStart) options.onStart(runtime);

        // Holds `content` and `pixels` by reference, so a resize handled in the event loop shows
        // in the next picture without rebuilding anything.
        auto draw = [&] {
            std::optional<RenderView> view = options.view
                                                 ? options.view(content.size)
                                                 : RenderView::FromMainCamera(content.size);
            RenderView drawn = view.value_or(RenderView{});
            drawn.viewportSize = content.size;
            drawn.viewportOrigin = content.origin;
            drawn.windowSize = pixels;
            if (!view) drawn.cullingMask = 0;  // no camera: sky and interface only
            renderer.Render(drawn);
        };
        AppLoop loop(runtime, [&] {
            draw();
            if (options.afterFrame) options.afterFrame(renderer.LastFrame());
        });
        const bool screenshot = !options.screenshotPath.empty();
        // The last picture stays in the back buffer until it has been read.
        bool unswapped = false;

        using SteadyClock = std::chrono::steady_clock;
        auto last = SteadyClock::now();
        bool running = true;
        // A frame count of 0 means no limit. The queue is drained at the top of the loop so that
        // input is fed before the frame that should see it.
        for (std::uint64_t frame = 0; running && (options.frames == 0 || frame < options.frames);
             ++frame) {
            SDL_Event event;
            while (SDL_PollEvent(&event)) {
                if (event.type == SDL_QUIT) {
                    // The rest of the queue is still read, then the loop is left before another
                    // frame runs.
                    running = false;
                } else if (event.type == SDL_WINDOWEVENT) {
                    if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
                        runtime.SetApplicationFocus(true);
                    else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                        runtime.SetApplicationFocus(false);
                    else if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                        pixels = PixelSize(sdl.window);
                        content = Letterbox(pixels, options.maxAspect);
                        // A window may report an empty size, for instance while minimised; the
                        // interface then keeps its last usable one.
                        if (pixels.x > 0 && pixels.y > 0)
                            UiSystem::Current().SetScreenSize(glm::vec2(content.size));
                    }
                } else if (auto pointer =
                               SdlPointerEvents::Translate(event, WindowSize(sdl.window), pixels)) {
                    // Pointer positions are the picture's pixels, wherever it sits in the window.
                    pointer->position -= glm::vec2(content.origin);
                    // With the picture starting at x = 230 in the drawable, a press at x = 500
                    // arrives as 270.
                    PointerEvent::Feed(*pointer);
                }
            }
            if (!running) break;
            if (options.beforeFrame) options.beforeFrame(runtime, frame);

            float dt = options.fixedDt;
            if (dt <= 0.0f) {
                // Cap at the target frame rate, then step by the time that really passed.
                const int target = Time::TargetFrameRate();
                if (target > 0) {
                    // At a target of 60 the budget is about 16.7 ms; if 10 ms are spent, the
                    // remaining 6.7 is cut to a 6 ms delay. The real step is measured after the
                    // delay, so the rounding does not build up in game time.
                    auto budget = std::chrono::duration<double>(1.0 / target);
                    auto spent = SteadyClock::now() - last;
                    if (spent < budget)
                        SDL_Delay(static_cast<Uint32>(
                            std::chrono::duration<double, std::milli>(budget - spent).count()));
                }
                auto now = SteadyClock::now();
                // A stall, such as a window being dragged for 3 s, moves the game on by at most
                // 0.1 s.
                dt = std::min(std::chrono::duration<float>(now - last).count(), 0.1f);
                last = now;
            }
            running = loop.Frame(dt);
            // Must be known before the swap: after it, the back buffer's contents can no longer be
            // relied on for the screenshot.
            const bool lastFrame = !running || (options.frames != 0 && frame + 1 >= options.frames);
            unswapped = screenshot && lastFrame;
            // An undrawn frame (nothing changed) keeps the picture on screen as it is.
            if (!unswapped && !renderer.LastFrame().skipped) SDL_GL_SwapWindow(sdl.window);
            if (options.finishEachFrame) renderer.Finish();
            if (frame == 0) StartupTrace::Mark("first frame");
        }
        if (screenshot) {
            // Closed after the last picture went to the screen: draw the final state again.
            if (!unswapped || renderer.LastFrame().skipped) {
                // Without this the renderer could skip the drawing again because nothing changed,
                // leaving no picture to read.
                renderer.Invalidate();
                draw();
            }
            renderer.ReadPixels(pixels).SavePng(options.screenshotPath);
            Log::Info(Format("screenshot written to {0} ({1}x{2}, {3} draw calls)",
                             options.screenshotPath.string(), pixels.x, pixels.y,
                             renderer.LastFrame().drawCalls));
        }
    } catch (const std::exception& e) {
        Log::Error(e.what());
        code = 1;
    }
    // Closing quits cleanly: the runtime's listeners save before anything goes away.
    if (!runtime.QuitRequested()) runtime.Quit();
    return code;
}

// Goes through the same steps as Run with a 16x16 window, since a driver may start and still offer
// no GL ES 3.0 context. Error texts are copied before the clean-up calls, which could replace
// SDL's current message.
std::optional<std::string> SdlPlatform::VideoUnavailable(const std::string& driver) {
    std::optional<std::string> error;
    KeepGlDriversLoaded();
    SDL_SetHint(SDL_HINT_VIDEODRIVER, driver.c_str());
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return std::string(SDL_GetError());
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_Window* window = SDL_CreateWindow("probe", 0, 0, 16, 16, SDL_WINDOW_OPENGL);
    if (!window) {
        error = SDL_GetError();
    } else {
        SDL_GLContext context = SDL_GL_CreateContext(window);
        if (!context)
            error = SDL_GetError();
        else
            SDL_GL_DeleteContext(context);
        SDL_DestroyWindow(window);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return error;
}

// Loads each library and lets it go again without starting a display, so it tells a machine
// without GL from one where GL is present but fails.
bool SdlPlatform::GlLibrariesPresent() {
    for (const char* name : {"libEGL.so.1", "libGLESv2.so.2"}) {
        void* library = dlopen(name, RTLD_LAZY | RTLD_LOCAL);
        if (!library) return false;
        dlclose(library);
    }
    return true;
}

}  // namespace Engine
