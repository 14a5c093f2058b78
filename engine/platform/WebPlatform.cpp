/*
 * Runs the game inside a browser page: it creates a WebGL 2 context, loads saved data, builds the
 * runtime and renderer, and then lets the browser call back for frames, input and page changes.
 * One static application object holds the state, and the browser callbacks receive a pointer to
 * it. Start-up has two stages, because the game itself is built only when the storage load calls
 * back. Visibility, focus and the page's own hold are stored as flags, from which small update
 * functions derive whether frames run and what the runtime hears about focus. Exported C functions
 * let the page read the status and pause the game.
 */
#include "engine/platform/WebPlatform.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/OpenAlAudioDevice.h"
#include "engine/core/Format.h"
#include "engine/core/FrameProfile.h"
#include "engine/core/Log.h"
#include "engine/core/StartupTrace.h"
#include "engine/platform/AppLoop.h"
#include "engine/platform/CanvasLayout.h"
#include "engine/platform/PointerEvent.h"
#include "engine/platform/Runtime.h"
#include "engine/platform/WebStorage.h"
#include "engine/ui/UiSystem.h"

namespace Engine {
namespace {

// clang-format off
EM_JS(double, korvane_page_width, (), { return window.innerWidth; });
EM_JS(double, korvane_page_height, (), { return window.innerHeight; });
// The page's safe-area insets in CSS pixels (0 left, 1 right, 2 top, 3 bottom), read from the
// shell's probe element, whose padding is env(safe-area-inset-*).
EM_JS(double, korvane_safe_inset, (int side), {
    var probe = document.getElementById("safe-area");
    if (!probe) return 0;
    var style = window.getComputedStyle(probe);
    var value = [style.paddingLeft, style.paddingRight, style.paddingTop, style.paddingBottom][side];
    var inset = parseFloat(value);
    return isFinite(inset) && inset > 0 ? inset : 0;
});
// Left and top are CSS pixels. A selector that matches nothing leaves the page as it is.
EM_JS(void, korvane_place_canvas, (const char* selector, double left, double top), {
    var canvas = document.querySelector(UTF8ToString(selector));
    if (!canvas) return;
    canvas.style.position = "absolute";
    canvas.style.left = left + "px";
    canvas.style.top = top + "px";
});
// Calls a function of that name on Module.korvane with two strings. A page that defines no such
// hook is simply not told, so hooks are optional.
EM_JS(void, korvane_page_hook, (const char* name, const char* first, const char* second), {
    var hooks = Module["korvane"] || {};
    var hook = hooks[UTF8ToString(name)];
    if (typeof hook === "function") hook(UTF8ToString(first), UTF8ToString(second));
});
// Keeps a Module.korvane object the page made beforehand, since its hooks live there, and adds the
// functions that wrap the exported C calls.
EM_JS(void, korvane_expose_status, (), {
    Module["korvane"] = Module["korvane"] || {};
    Module["korvane"]["status"] = function() {
        // The returned pointer is good only until the next status call; converting it to a
        // JavaScript string at once makes a copy.
        return JSON.parse(UTF8ToString(Module["_korvane_status"]()));
    };
    Module["korvane"]["hold"] = function(held) { Module["_korvane_hold"](held ? 1 : 0); };
    // Leaving the page: whatever the game saves now still gets flushed if the page lives long
    // enough; saves made earlier were flushed when they were made.
    window.addEventListener("pagehide", function() { Module["_korvane_page_hidden"](); });
});
// clang-format on

constexpr float LONGEST_STEP = 0.1f;  // seconds: a stalled tab does not jump the battle ahead
// The page's size, ratio and insets are read after a resize event, and every this many frames
// in case a change came without one (reading the insets makes the browser work out styles).
constexpr std::uint64_t FIT_CHECK_FRAMES = 30;

/// Everything of the running game; lives until the page goes away.
struct WebApp {
    WebOptions options;
    std::unique_ptr<Runtime> runtime;
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<AppLoop> loop;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
    CanvasPlacement placement;
    glm::vec2 pageCss{0.0f};
    UiInsets pageInsets;
    // No real page has ratio 0, so the first FitCanvas finds a change and lays the canvas out.
    double ratio = 0.0;
    // Time of the previous frame in milliseconds; negative means there is none to measure from, as
    // at the start and after a pause.
    double lastFrameMs = -1.0;
    std::uint64_t frames = 0;
    std::uint64_t drawnFrames = 0;  // frames that drew (the others showed the last picture)
    bool hidden = false;
    bool windowFocused = true;
    bool told = true;  // the focus state the runtime last heard
    bool contextLost = false;
    bool audioUnlocked = false;
    bool held = false;
    bool framesRunning =
        true;            // frames stopped by the page (a still picture for a test or a report)
    bool fitDue = true;  // the page was resized: fit the canvas before the next frame
    std::string status;
};

// Null until Start runs. The exported functions and the storage callback have no user pointer and
// find the game through this.
WebApp* g_app = nullptr;

// Logs the text and passes it to the page with a short reason word the page can branch on. It
// stops nothing itself; callers decide what happens next.
void Fail(const std::string& reason, const std::string& text) {
    Log::Error(text);
    korvane_page_hook("onFailure", reason.c_str(), text.c_str());
}

/// Tells the runtime when "visible and focused" turns over.
void UpdateFocus(WebApp& app) {
    // Hiding a tab can bring both a visibility and a blur event. Comparing with what was last told
    // turns them into one call to the runtime.
    const bool focused = !app.hidden && app.windowFocused;
    if (focused == app.told || !app.runtime) return;
    app.told = focused;
    app.runtime->SetApplicationFocus(focused);
}

/// Refits the canvas when the page's size or pixel ratio changed (resize, rotation, zoom, moving
/// to another screen).
void FitCanvas(WebApp& app) {
    glm::vec2 page(static_cast<float>(korvane_page_width()),
                   static_cast<float>(korvane_page_height()));
    double ratio = emscripten_get_device_pixel_ratio();
    auto inset = [](int side) { return static_cast<float>(korvane_safe_inset(side)); };
    // The order left, right, top, bottom must match the side numbers in korvane_safe_inset.
    const UiInsets insets{inset(0), inset(1), inset(2), inset(3)};
    // Setting a canvas's size clears it even when the size is the same, so an unchanged page must
    // leave here.
    if (page == app.pageCss && ratio == app.ratio && insets == app.pageInsets) return;
    // Sizing the canvas clears it: the next frame draws whatever it shows.
    if (app.renderer) app.renderer->Invalidate();
    app.pageCss = page;
    app.ratio = ratio;
    app.pageInsets = insets;
    app.placement = CanvasLayout::Place(page, static_cast<float>(ratio));
    const char* canvas = app.options.canvas.c_str();
    // The drawing buffer is sized in device pixels, the element in CSS pixels. Both come from one
    // placement, which ScreenPoint also uses to map input back.
    emscripten_set_canvas_element_size(canvas, app.placement.pixelSize.x,
                                       app.placement.pixelSize.y);
    emscripten_set_element_css_size(canvas, app.placement.cssSize.x, app.placement.cssSize.y);
    korvane_place_canvas(canvas, app.placement.cssOffset.x, app.placement.cssOffset.y);
    // The first fit happens before the runtime exists and sizes only the canvas; StartGame forces
    // a second one for the interface.
    if (app.runtime) {
        UiSystem::Current().SetScreenSize(glm::vec2(app.placement.pixelSize));
        UiSystem::Current().SetSafeAreaInsets(
            CanvasLayout::SafeInsets(app.placement, page, app.pageInsets));
    }
}

// Browser positions count from the page's top-left corner in CSS pixels. With the canvas 20 px
// from the left, clientX 150 is 130 inside it; ToScreen then converts to the picture's pixels.
glm::vec2 ScreenPoint(const WebApp& app, long clientX, long clientY) {
    glm::vec2 inCanvas = glm::vec2(static_cast<float>(clientX), static_cast<float>(clientY)) -
                         app.placement.cssOffset;
    return CanvasLayout::ToScreen(inCanvas, app.placement.cssSize, app.placement.pixelSize);
}

// Called from input handlers because browsers let sound start only from a user's action. The flag
// is set only once the device really runs, so a refused attempt is repeated at the next gesture.
void UnlockAudio(WebApp& app) {
    if (app.audioUnlocked) return;
    OpenAlAudioDevice::Unlock();
    app.audioUnlocked = OpenAlAudioDevice::Running();
}

// Turns one browser touch event, which may carry several fingers, into one pointer event per
// finger that changed.
EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* user) {
    auto& app = *static_cast<WebApp*>(user);
    if (!app.runtime) return EM_TRUE;
    // touchend is a user activation for the browser's audio rules; touchstart is not everywhere.
    if (type == EMSCRIPTEN_EVENT_TOUCHEND || type == EMSCRIPTEN_EVENT_TOUCHSTART) UnlockAudio(app);
    PointerEvent::Kind kind = type == EMSCRIPTEN_EVENT_TOUCHSTART  ? PointerEvent::Kind::TouchBegan
                              : type == EMSCRIPTEN_EVENT_TOUCHMOVE ? PointerEvent::Kind::TouchMoved
                              : type == EMSCRIPTEN_EVENT_TOUCHEND
                                  ? PointerEvent::Kind::TouchEnded
                                  : PointerEvent::Kind::TouchCanceled;
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        // The list also holds fingers that are merely still down; feeding those would, for
        // example, begin a touch a second time when another finger lands.
        if (!t.isChanged) continue;
        PointerEvent::Feed(
            {kind, static_cast<int>(t.identifier), ScreenPoint(app, t.clientX, t.clientY)});
    }
    return EM_TRUE;  // no scrolling, zooming or mouse events made up from the touch
}

// The browser numbers the middle button 1 and the right one 2; the engine has them the other way
// round. Further buttons, such as back and forward, give nothing and stay with the browser.
std::optional<int> EngineButton(unsigned short button) {
    switch (button) {
        case 0:
            return 0;
        case 2:
            return 1;
        case 1:
            return 2;
        default:
            return std::nullopt;
    }
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* user) {
    auto& app = *static_cast<WebApp*>(user);
    if (!app.runtime) return EM_FALSE;
    glm::vec2 at = ScreenPoint(app, e->clientX, e->clientY);
    if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
        PointerEvent::Feed({PointerEvent::Kind::MouseMove, 0, at});
        // False leaves the browser's own handling of the move in place, here and for buttons the
        // engine does not know.
        return EM_FALSE;
    }
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) UnlockAudio(app);
    std::optional<int> button = EngineButton(e->button);
    if (!button) return EM_FALSE;
    PointerEvent::Feed({type == EMSCRIPTEN_EVENT_MOUSEDOWN ? PointerEvent::Kind::MouseDown
                                                           : PointerEvent::Kind::MouseUp,
                        *button, at});
    return EM_TRUE;
}

// Keys are not fed to the game; a press merely counts as a gesture that may start the sound.
EM_BOOL OnKey(int, const EmscriptenKeyboardEvent*, void* user) {
    UnlockAudio(*static_cast<WebApp*>(user));
    return EM_FALSE;
}

/// Frames run while the page is visible and not held.
void UpdateFrames(WebApp& app) {
    if (!app.loop) return;
    // Two independent reasons can stop the frames, and both must be gone before they resume: a
    // held game whose tab is hidden and shown again stays paused.
    const bool run = !app.hidden && !app.held;
    // Pause and resume are sent to the browser's loop only on a real change.
    if (run == app.framesRunning) return;
    app.framesRunning = run;
    if (run) {
        app.lastFrameMs = -1.0;  // the paused time is not game time
        app.fitDue = true;
        if (app.renderer) app.renderer->Invalidate();
        emscripten_resume_main_loop();
    } else {
        emscripten_pause_main_loop();
    }
}

// The runtime hears of the focus change directly rather than through a frame, so listeners can
// still act after the frames were paused.
EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* user) {
    auto& app = *static_cast<WebApp*>(user);
    const bool hidden = e->hidden != 0;
    if (hidden == app.hidden) return EM_FALSE;
    app.hidden = hidden;
    UpdateFrames(app);
    UpdateFocus(app);
    return EM_FALSE;
}

// Only marks the work, so a burst of resize events costs one fit at the next frame.
EM_BOOL OnResize(int, const EmscriptenUiEvent*, void* user) {
    static_cast<WebApp*>(user)->fitDue = true;
    return EM_FALSE;
}

EM_BOOL OnFocus(int type, const EmscriptenFocusEvent*, void* user) {
    auto& app = *static_cast<WebApp*>(user);
    app.windowFocused = type == EMSCRIPTEN_EVENT_FOCUS;
    UpdateFocus(app);
    return EM_FALSE;
}

// Serves both the first start and a restored context. If the constructor throws, the renderer
// stays null, which the drawing code checks for.
void MakeRenderer(WebApp& app) {
    app.renderer.reset();
    emscripten_webgl_make_context_current(app.context);
    app.renderer = std::make_unique<Renderer>(*app.runtime, app.options.renderer);
    StartupTrace::Mark("renderer: interface and atlas upload");
}

// Returning true cancels the browser's default action; without that it would never restore the
// context. Until then frames go on without drawing.
EM_BOOL OnContextLost(int, const void*, void* user) {
    auto& app = *static_cast<WebApp*>(user);
    app.contextLost = true;
    Log::Warning("[Web] the WebGL context was lost; waiting for it to come back");
    return EM_TRUE;
}

// GL objects do not survive a lost context, so the whole renderer is rebuilt. The lost flag is
// cleared only after that succeeded, and a failure therefore leaves drawing off.
EM_BOOL OnContextRestored(int, const void*, void* user) {
    auto& app = *static_cast<WebApp*>(user);
    try {
        MakeRenderer(app);
        app.contextLost = false;
        Log::Info("[Web] the WebGL context is back");
    } catch (const std::exception& ex) {
        Fail("webgl",
             Format("The graphics could not be restored ({0}). Reload the page.", ex.what()));
    }
    return EM_TRUE;
}

// One browser animation frame: choose the step, fit the canvas if due, run the loop, report.
// Fitting comes first so that the frame draws at the new size.
void RunFrame(void* user) {
    auto& app = *static_cast<WebApp*>(user);
    const double now = emscripten_get_now();
    // The first frame, and the first after a pause, takes 1/60 s. Otherwise the measured time
    // counts up to the limit: 20 ms gives 0.02, a 2 s stall gives 0.1.
    float dt = app.lastFrameMs < 0.0
                   ? 1.0f / 60.0f
                   : std::min(static_cast<float>((now - app.lastFrameMs) / 1000.0), LONGEST_STEP);
    app.lastFrameMs = now;
    try {
        {
            FrameProfile::Scope page(FramePart::Page);
            if (app.fitDue || app.frames % FIT_CHECK_FRAMES == 0) FitCanvas(app);
            app.fitDue = false;
            if (app.options.beforeFrame) app.options.beforeFrame(*app.runtime);
        }
        // False means the loop has ended, so the browser is told to stop calling.
        if (!app.loop->Frame(dt)) {
            emscripten_cancel_main_loop();
            return;
        }
    } catch (const std::exception& e) {
        // An exception costs this one frame: it is logged, the frame is still counted and the next
        // one runs as usual.
        Log::Error(Format("[Web] frame failed: {0}", e.what()));
    }
    ++app.frames;
    if (app.frames == 1) {
        StartupTrace::Mark("first frame");
        korvane_page_hook("onFirstFrame", "", "");
    }
    if (app.options.afterFrame && app.renderer)
        app.options.afterFrame(app.renderer->LastFrame(), emscripten_get_now() - now);
}

// Builds the game in order of dependence: runtime, storage, canvas fit, renderer, sound, the
// game's own set-up, then the loop. Input callbacks come after these, so they find a complete
// game.
void StartGame(WebApp& app) {
    app.runtime = std::make_unique<Runtime>(RuntimeOptions{nullptr, app.options.dataDirectory});
    WebStorage::Attach(app.runtime->Data());
    app.pageCss = glm::vec2(0.0f);  // fit again now that the interface exists
    FitCanvas(app);
    MakeRenderer(app);
    // Without a sound device the mixer is left as it is and the game starts all the same.
    if (auto device = OpenAlAudioDevice::TryCreate())
        AudioMixer::Current().SetDevice(std::move(device));
    if (app.options.onStart) app.options.onStart(*app.runtime);
    app.loop = std::make_unique<AppLoop>(*app.runtime, [&app] {
        // The game itself keeps stepping while there is nothing to draw with; only the picture is
        // left out.
        if (app.contextLost || !app.renderer) return;
        const glm::ivec2 pixels = app.placement.pixelSize;
        std::optional<RenderView> view = RenderView::FromMainCamera(pixels);
        RenderView drawn = view.value_or(RenderView{});
        drawn.viewportSize = pixels;
        if (!view) drawn.cullingMask = 0;  // no camera: sky and interface only
        app.renderer->Render(drawn);
        if (!app.renderer->LastFrame().skipped) ++app.drawnFrames;
    });

    const char* canvas = app.options.canvas.c_str();
    emscripten_set_touchstart_callback(canvas, &app, EM_TRUE, OnTouch);
    emscripten_set_touchmove_callback(canvas, &app, EM_TRUE, OnTouch);
    emscripten_set_touchend_callback(canvas, &app, EM_TRUE, OnTouch);
    emscripten_set_touchcancel_callback(canvas, &app, EM_TRUE, OnTouch);
    emscripten_set_mousedown_callback(canvas, &app, EM_TRUE, OnMouse);
    // Moves and releases outside the canvas still belong to a press that began on it.
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, &app, EM_TRUE, OnMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, &app, EM_TRUE, OnMouse);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, &app, EM_TRUE, OnKey);
    emscripten_set_visibilitychange_callback(&app, EM_TRUE, OnVisibility);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, &app, EM_TRUE, OnResize);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, &app, EM_TRUE, OnFocus);
    emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, &app, EM_TRUE, OnFocus);
    emscripten_set_webglcontextlost_callback(canvas, &app, EM_TRUE, OnContextLost);
    emscripten_set_webglcontextrestored_callback(canvas, &app, EM_TRUE, OnContextRestored);
    korvane_page_hook("onReady", "", "");

    // A rate of 0 ties the calls to the browser's animation frames, and the false flag makes this
    // return at once, so the lines below still run.
    emscripten_set_main_loop_arg(RunFrame, &app, 0, EM_FALSE);
    // A page opened in a background tab gets no event for being hidden already, so the state is
    // asked for once and passed through the usual handler.
    EmscriptenVisibilityChangeEvent visibility{};
    if (emscripten_get_visibility_status(&visibility) == EMSCRIPTEN_RESULT_SUCCESS &&
        visibility.hidden)
        OnVisibility(0, &visibility, &app);
}

}  // namespace

void WebPlatform::Start(WebOptions options) {
    // Static because browser callbacks keep its address long after Start has returned.
    static WebApp app;  // the page owns the game until it closes
    if (g_app) {
        Log::Error("[Web] the game is already running");
        return;
    }
    // Set before anything can fail, so the page can read the status even when start-up goes wrong.
    g_app = &app;
    app.options = std::move(options);
    // The browser keeps showing the last picture through frames that draw nothing.
    // The page's start-up is always traced (a few moments, read through the status): the
    // browser's clock counts from the navigation.
    StartupTrace::Enable();
    StartupTrace::Mark("main");
    korvane_expose_status();

    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    // WebGL 2 corresponds to OpenGL ES 3.0, the version the desktop window asks for.
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_TRUE;
    attributes.antialias = EM_TRUE;
    attributes.preserveDrawingBuffer = EM_FALSE;
    app.context = emscripten_webgl_create_context(app.options.canvas.c_str(), &attributes);
    // Emscripten reports failure as zero or a negative code, not as an exception.
    if (app.context <= 0) {
        Fail("webgl2", "This browser cannot show WebGL 2 graphics, which the game needs.");
        return;
    }
    StartupTrace::Mark("WebGL context");
    FitCanvas(app);
    // The result flag is ignored: the game starts whether or not saved data could be loaded.
    // Exceptions are caught inside the callback because Start's caller may be long gone.
    WebStorage::Load(app.options.dataDirectory, [](bool) {
        StartupTrace::Mark("saved data loaded");
        try {
            StartGame(*g_app);
        } catch (const std::exception& e) {
            Fail("start", Format("The game could not start: {0}", e.what()));
        }
    });
}

}  // namespace Engine

extern "C" {

// Gathers the state as JSON for the page. Before Start it is an empty object, and entries that
// need the runtime appear only once there is one.
EMSCRIPTEN_KEEPALIVE const char* korvane_status() {
    using Engine::g_app;
    nlohmann::json status = nlohmann::json::object();
    if (g_app) {
        const Engine::WebApp& app = *g_app;
        status["running"] = app.runtime != nullptr;
        status["frames"] = app.frames;
        status["drawnFrames"] = app.drawnFrames;
        status["hidden"] = app.hidden;
        status["paused"] = (app.hidden || app.held) && app.runtime;
        status["held"] = app.held;
        status["focused"] = app.told;
        status["contextLost"] = app.contextLost;
        status["audio"] = Engine::OpenAlAudioDevice::Running() ? "running" : "suspended";
        status["canvas"] = {
            {"cssWidth", app.placement.cssSize.x}, {"cssHeight", app.placement.cssSize.y},
            {"left", app.placement.cssOffset.x},   {"top", app.placement.cssOffset.y},
            {"width", app.placement.pixelSize.x},  {"height", app.placement.pixelSize.y}};
        status["storage"] = Engine::WebStorage::Status();
        nlohmann::json startup = nlohmann::json::array();
        // Nanoseconds to milliseconds: 2500000 becomes 2.5.
        for (const auto& moment : Engine::StartupTrace::Moments())
            startup.push_back({{"phase", moment.phase}, {"ms", moment.monotonicNs / 1e6}});
        status["startup"] = startup;
        if (app.runtime) {
            status["time"] = app.runtime->GetTime().time;
            if (app.options.status) {
                // The game supplies its part as JSON text; if producing or parsing it throws, the
                // message takes its place and the rest of the status still arrives.
                try {
                    status["game"] = nlohmann::json::parse(app.options.status(*app.runtime));
                } catch (const std::exception& e) {
                    status["game"] = {{"error", e.what()}};
                }
            }
        }
    }
    // Static so the returned pointer outlives the call. The next call overwrites the text.
    static std::string text;
    text = status.dump();
    return text.c_str();
}

// Holding is separate from hiding: it pauses the frames but does not tell the runtime that focus
// was lost.
EMSCRIPTEN_KEEPALIVE void korvane_hold(int held) {
    using Engine::g_app;
    if (!g_app) return;
    g_app->held = held != 0;
    Engine::UpdateFrames(*g_app);
}

// Marks the page hidden and reports lost focus as it goes away. If the visibility event came
// first, the runtime has already been told and hears nothing twice.
EMSCRIPTEN_KEEPALIVE void korvane_page_hidden() {
    using Engine::g_app;
    if (!g_app || !g_app->runtime) return;
    g_app->hidden = true;
    Engine::UpdateFocus(*g_app);
}

}  // extern "C"
