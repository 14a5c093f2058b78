/*
 * Turns one runtime's state into a picture. PrepareArt makes the fonts and the atlas without GL,
 * the constructor takes them over and builds the scene and interface renderers, and Render drives
 * both. Render first collects and prepares both parts, then decides whether the picture can differ
 * from the last one drawn, and only after that issues its drawing, scene before interface.
 * _lastView and _mustDraw carry that decision from frame to frame.
 */
#include "engine/render/gl/Renderer.h"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include <GLES3/gl3.h>

#include "engine/core/Errors.h"
#include "engine/core/FrameProfile.h"
#include "engine/core/StartupTrace.h"
#include "engine/platform/Runtime.h"
#include "engine/render/Font.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/UiArt.h"
#include "engine/render/gl/GlProgramCache.h"
#include "engine/render/gl/SceneRenderer.h"
#include "engine/render/gl/UiRenderer.h"
#include "engine/storage/DataDirectory.h"
#include "engine/ui/UiSystem.h"

namespace Engine {

RendererArt Renderer::PrepareArt(const RendererOptions& options, WorkerPool* workers) {
    RendererArt art;
    std::error_code ec;
    // The error code overload turns a missing or unreadable folder into false, so the caller gets
    // the DataError instead of a filesystem exception.
    if (!std::filesystem::is_directory(options.fontsDirectory, ec))
        throw DataError(options.fontsDirectory.string() + ": the fonts folder does not exist");
    std::vector<std::filesystem::path> fontFiles;
    for (const auto& entry : std::filesystem::directory_iterator(options.fontsDirectory))
        if (entry.path().extension() == ".ttf") fontFiles.push_back(entry.path());
    // Directory iteration has no specified order; sorting adds the fonts to the atlas in the same
    // order on each run.
    std::sort(fontFiles.begin(), fontFiles.end());
    if (std::none_of(fontFiles.begin(), fontFiles.end(),
                     [&](const auto& f) { return f.stem() == options.defaultFont; }))
        throw DataError(options.fontsDirectory.string() + ": no " + options.defaultFont + ".ttf");
    // Each font bakes as the painter of its picture, beside the sprites.
    std::map<std::string, std::shared_ptr<std::optional<Font>>> baked;
    for (const auto& file : fontFiles) {
        // Shared between this function and the painter, which fills it when the atlas calls it;
        // until then the optional is empty.
        auto slot = std::make_shared<std::optional<Font>>();
        baked.emplace(file.stem().string(), slot);
        UiRenderer::AddFont(art.atlas, file.stem().string(), [slot, file] {
            *slot = Font::Load(file);
            StartupTrace::Mark("art: fonts baked");
            return (*slot)->Pixels();
        });
    }
    UiArt::AddTo(art.atlas);
    if (options.addSprites) options.addSprites(art.atlas);
    StartupTrace::Mark("art: sprites added");
    // A browser's GPU makes the smaller levels itself in a moment.
#ifdef __EMSCRIPTEN__
    art.atlas.Pack(4096, false, workers);
#else
    art.atlas.Pack(4096, true, workers);
#endif
    // Relies on Pack having run every font painter: the slots are dereferenced unchecked, and an
    // empty one would be undefined behaviour.
    for (auto& [name, slot] : baked)
        art.fonts.emplace(name, std::move(**slot));
    StartupTrace::Mark("art: atlas packed");
    return art;
}

Renderer::Renderer(Runtime& runtime, RendererOptions options)
    : Renderer(runtime, options, PrepareArt(options)) {}

// The order of construction matters: the atlas is moved into its member before the interface
// renderer receives it, and the program cache exists before both renderers take its raw pointer.
// The members are declared in the same order, so the cache is also destroyed after them.
Renderer::Renderer(Runtime& runtime, const RendererOptions& options, RendererArt art)
    : _runtime(runtime), _atlas(std::move(art.atlas)), _skipUnchanged(options.skipUnchangedFrames) {
    // The data directory keeps the driver's compiled programs for the next start.
    const std::filesystem::path& data = runtime.Data().Root();
    _programs = std::make_unique<GlProgramCache>(data.empty() ? std::filesystem::path()
                                                              : data / PROGRAM_CACHE_FOLDER);
    _scene = std::make_unique<SceneRenderer>(_programs.get());
    StartupTrace::Mark("renderer: scene shaders");
    _ui = std::make_unique<UiRenderer>(_atlas, std::move(art.fonts), options.defaultFont,
                                       _programs.get());
}

// Defaulted here, where the classes the header merely forward-declares are complete, as unique_ptr
// needs to delete them.
Renderer::~Renderer() = default;

// Compares floats exactly, so the smallest change causes a redraw. A field added to ViewState must
// be added here too, or a change in it alone would be skipped.
bool Renderer::ViewState::operator==(const ViewState& o) const {
    return view.view == o.view.view && view.projection == o.view.projection &&
           view.cullingMask == o.view.cullingMask && view.viewportSize == o.view.viewportSize &&
           view.viewportOrigin == o.view.viewportOrigin && view.windowSize == o.view.windowSize &&
           ambient == o.ambient && skyTop == o.skyTop && skyBottom == o.skyBottom &&
           shadowColor == o.shadowColor && sunDirection == o.sunDirection && sunColor == o.sunColor;
}

void Renderer::Render(const RenderView& view) {
    _stats = {};
    {
        FrameProfile::Scope submission(FramePart::SceneSubmission);
        if (Scene* scene = _runtime.Scenes().ActiveScene())
            _queue.Collect(*scene, view);
        else
            _queue.Clear();
    }
    // _mustDraw starts out true, so the first frame is drawn without consulting the still default
    // _lastView.
    const bool compare = _skipUnchanged && !_mustDraw;
    bool changed = _scene->Prepare(_queue, compare);
    {
        FrameProfile::Scope layout(FramePart::InterfaceLayout);
        _runtime.Service<UiSystem>().DrawList(_graphics);
    }
    // Prepare stands left of the || so that it runs even when the scene has already changed; the
    // other way round, short-circuiting would leave Submit without this frame's interface.
    changed = _ui->Prepare(_graphics, compare) || changed;
    const RenderSettings& settings = _runtime.Service<RenderSettings>();
    const ViewState state{view,
                          settings.ambient,
                          settings.skyTop,
                          settings.skyBottom,
                          settings.shadowColor,
                          _queue.Sun().direction,
                          _queue.Sun().color};
    if (compare && !changed && state == _lastView) {
        _stats.skipped = true;
        return;
    }
    _lastView = state;
    _mustDraw = false;
    // A 1000 x 600 viewport in a 1000 x 800 window leaves 200 rows uncovered. The clear spans the
    // whole window, so it has to come before the scene. A window width of 0 skips it.
    if (view.windowSize.x > 0 && view.windowSize != view.viewportSize) {  // letterbox bars
        glViewport(0, 0, view.windowSize.x, view.windowSize.y);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    SceneDrawStats scene = _scene->Draw(_queue, view, settings);
    if (!_drawn) StartupTrace::Mark("first frame: scene drawn");
    _drawn = true;
    _stats.sceneDrawCalls = scene.drawCalls;
    _stats.instances = scene.instances;
    _stats.triangles = scene.triangles;
    _stats.interfaceDrawCalls = _ui->Submit(view.viewportSize, view.viewportOrigin);
    _stats.drawCalls = _stats.sceneDrawCalls + _stats.interfaceDrawCalls;
}

void Renderer::Finish() const {
    glFinish();
}

PixelBuffer Renderer::ReadPixels(glm::ivec2 size) const {
    PixelBuffer out(size.x, size.y);
    // RGBA rows are whole multiples of 4 bytes (3 pixels take 12), so this alignment adds no
    // padding and the rows land tightly packed in the buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, out.Bytes().data());
    out.FlipRows();
    // The picture is opaque whatever blending left in the alpha channel.
    for (std::size_t i = 3; i < out.Bytes().size(); i += 4)
        out.Bytes()[i] = 255;
    return out;
}

}  // namespace Engine
