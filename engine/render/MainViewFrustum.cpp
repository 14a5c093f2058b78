#include "engine/render/MainViewFrustum.h"

#include "engine/render/Camera.h"

namespace Engine {

void MainViewFrustum::Refresh() {
    _frame = _runtime.GetTime().frameCount;
    const Camera* camera = Camera::Main();
    _hasCamera = camera != nullptr;
    if (!camera) return;
    // The planes of a view-projection matrix's rows (Gribb and Hartmann), normalised so that a
    // point's value is its distance inside.
    const glm::mat4 m = glm::transpose(camera->ProjectionMatrix() * camera->ViewMatrix());
    _planes = {m[3] + m[0], m[3] - m[0], m[3] + m[1], m[3] - m[1], m[3] + m[2], m[3] - m[2]};
    for (glm::vec4& plane : _planes)
        plane /= glm::length(glm::vec3(plane));
}

bool MainViewFrustum::MaySee(const glm::vec3& center, float radius) {
    if (_runtime.GetTime().frameCount != _frame) Refresh();
    if (!_hasCamera) return true;
    for (const glm::vec4& plane : _planes)
        if (glm::dot(glm::vec3(plane), center) + plane.w < -radius) return false;
    return true;
}

}  // namespace Engine
