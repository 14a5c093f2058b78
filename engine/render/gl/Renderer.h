#pragma once
// Draws one runtime's frame with OpenGL ES 3.0: the active scene through a view, then every
// canvas of the interface over it; counts the frame's draw calls and reads the picture back.
//
// Call Render() once per frame, after Runtime::Frame() has finished: the picture then shows the
// frame's final state, after end-of-frame destruction. Needs a current GL context for its whole
// life.

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Font.h"
#include "engine/render/PixelBuffer.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/RenderView.h"
#include "engine/render/SpriteAtlas.h"

namespace Engine {

class GlProgramCache;
class Runtime;
class SceneRenderer;
class UiGraphic;
class UiRenderer;
class WorkerPool;

struct RendererOptions {
    /// Folder of .ttf files; each becomes a font named after its file (without ".ttf").
    std::filesystem::path fontsDirectory;
    /// The font of labels that name none.
    std::string defaultFont = "DejaVuSans-Bold";
    /// Adds the game's own sprites to the atlas before it is packed (the generic ones are added
    /// first).
    std::function<void(SpriteAtlas&)> addSprites;
    /// A frame whose picture would be exactly the last one's (same view, sky, instances, shadows
    /// and interface quads) draws nothing: an idle screen costs no GL work. Only for a back end
    /// that then keeps the last picture on screen (it must not swap to an undrawn buffer).
    bool skipUnchangedFrames = false;
};

/// What the interface draws from, made without GL (so on any thread, while the window and its
/// context are being set up): the fonts and the packed sprite atlas.
struct RendererArt {
    std::map<std::string, Font> fonts;
    SpriteAtlas atlas;
};

struct FrameStats {
    int drawCalls = 0;
    int sceneDrawCalls = 0;
    int interfaceDrawCalls = 0;
    std::size_t instances = 0;
    std::size_t triangles = 0;
    /// Nothing was drawn: the picture would have been the last one's.
    bool skipped = false;
};

class Renderer {
public:
    /// The data directory's folder of compiled shader programs kept between runs.
    static constexpr const char* PROGRAM_CACHE_FOLDER = "program-cache";

    /// Builds shaders, the atlas and the fonts; throws SetupError or DataError naming what failed.
    Renderer(Runtime& runtime, RendererOptions options);
    /// The same with art already made by PrepareArt(options).
    Renderer(Runtime& runtime, const RendererOptions& options, RendererArt art);
    /// Bakes the fonts, paints the sprites and packs them, on `workers` when given; needs no
    /// GL. Throws DataError naming a missing fonts folder or default font.
    static RendererArt PrepareArt(const RendererOptions& options, WorkerPool* workers = nullptr);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// Draws the active scene through `view` and the interface on top (or nothing, when unchanged
    /// and RendererOptions::skipUnchangedFrames).
    void Render(const RenderView& view);
    /// The next Render() draws even when nothing changed (the picture was lost or cleared).
    void Invalidate() { _mustDraw = true; }
    /// What the last Render() cost.
    const FrameStats& LastFrame() const { return _stats; }
    /// The last drawn picture, top row first (flipped from GL's bottom-up rows).
    PixelBuffer ReadPixels(glm::ivec2 size) const;
    /// Waits until everything drawn so far is in the picture (a software renderer may lag).
    void Finish() const;

    const RenderQueue& Queue() const { return _queue; }
    const SpriteAtlas& Atlas() const { return _atlas; }

private:
    Runtime& _runtime;
    SpriteAtlas _atlas;
    RenderQueue _queue;
    std::unique_ptr<GlProgramCache> _programs;
    std::unique_ptr<SceneRenderer> _scene;
    std::unique_ptr<UiRenderer> _ui;
    FrameStats _stats;
    std::vector<UiGraphic*> _graphics;  // the interface's draw list, kept for its capacity
    bool _skipUnchanged = false;
    bool _mustDraw = true;
    // What the last drawn frame's picture depended on besides its instances and quads.
    struct ViewState {
        RenderView view;
        glm::vec3 ambient{0.0f}, skyTop{0.0f}, skyBottom{0.0f}, shadowColor{0.0f};
        glm::vec3 sunDirection{0.0f}, sunColor{0.0f};
        bool operator==(const ViewState& o) const;
    };
    ViewState _lastView;
    bool _drawn = false;  // the start-up trace's first draw is noted; later frames skip its lock
};

}  // namespace Engine
