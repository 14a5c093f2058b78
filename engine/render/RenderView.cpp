/*
 * Copies the main camera's matrices and culling mask into a view, or returns nothing without an
 * active, enabled main camera; the pixel size sets only the viewport.
 */
#include "engine/render/RenderView.h"

#include "engine/render/Camera.h"

namespace Engine {

std::optional<RenderView> RenderView::FromMainCamera(glm::ivec2 pixelSize) {
    const Camera* camera = Camera::Main();
    if (!camera || !camera->IsActiveAndEnabled()) return std::nullopt;
    RenderView view;
    view.view = camera->ViewMatrix();
    view.projection = camera->ProjectionMatrix();
    view.cullingMask = camera->CullingMask();
    view.viewportSize = pixelSize;
    return view;
}

}  // namespace Engine
