#include "engine/render/gl/Renderer.h"

#include <map>

#include <GLES3/gl3.h>

#include "engine/core/Errors.h"
#include "engine/core/StartupTrace.h"
#include "engine/platform/Runtime.h"
#include "engine/render/Font.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/UiArt.h"
#include "engine/render/gl/SceneRenderer.h"
#include "engine/render/gl/UiRenderer.h"
#include "engine/ui/UiSystem.h"

namespace Engine {

Renderer::Renderer(Runtime& runtime, RendererOptions options) : _runtime(runtime) {
    std::map<std::string, Font> fonts;
    std::error_code ec;
    if (!std::filesystem::is_directory(options.fontsDirectory, ec))
        throw DataError(options.fontsDirectory.string() + ": the fonts folder does not exist");
    for (const auto& entry : std::filesystem::directory_iterator(options.fontsDirectory))
        if (entry.path().extension() == ".ttf")
            fonts.emplace(entry.path().stem().string(), Font::Load(entry.path()));
    if (!fonts.count(options.defaultFont))
        throw DataError(options.fontsDirectory.string() + ": no " + options.defaultFont + ".ttf");
    StartupTrace::Mark("renderer: fonts baked");
    UiArt::AddTo(_atlas);
    if (options.addSprites) options.addSprites(_atlas);
    for (const auto& [name, font] : fonts)
        UiRenderer::AddFont(_atlas, name, font);
    _atlas.Pack();
    StartupTrace::Mark("renderer: sprites painted");
    _scene = std::make_unique<SceneRenderer>();
    StartupTrace::Mark("renderer: scene shaders");
    _ui = std::make_unique<UiRenderer>(_atlas, std::move(fonts), options.defaultFont);
}

Renderer::~Renderer() = default;

void Renderer::Render(const RenderView& view) {
    _stats = {};
    if (Scene* scene = _runtime.Scenes().ActiveScene())
        _queue.Collect(*scene, view);
    else
        _queue.Clear();
    if (view.windowSize.x > 0 && view.windowSize != view.viewportSize) {  // letterbox bars
        glViewport(0, 0, view.windowSize.x, view.windowSize.y);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    SceneDrawStats scene = _scene->Draw(_queue, view, _runtime.Service<RenderSettings>());
    _stats.sceneDrawCalls = scene.drawCalls;
    _stats.instances = scene.instances;
    _stats.triangles = scene.triangles;
    _stats.interfaceDrawCalls =
        _ui->Draw(_runtime.Service<UiSystem>().DrawList(), view.viewportSize, view.viewportOrigin);
    _stats.drawCalls = _stats.sceneDrawCalls + _stats.interfaceDrawCalls;
}

void Renderer::Finish() const {
    glFinish();
}

PixelBuffer Renderer::ReadPixels(glm::ivec2 size) const {
    PixelBuffer out(size.x, size.y);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, out.Bytes().data());
    out.FlipRows();
    // The picture is opaque whatever blending left in the alpha channel.
    for (std::size_t i = 3; i < out.Bytes().size(); i += 4)
        out.Bytes()[i] = 255;
    return out;
}

}  // namespace Engine
