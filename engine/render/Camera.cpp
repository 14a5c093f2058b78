/*
 * Converts between world positions and screen pixels for a perspective camera, and keeps the list
 * of enabled cameras that Main() searches. WorldToScreenPoint goes through the view and projection
 * matrices, while ScreenToWorldPoint undoes the same projection with plain trigonometry, so a
 * change to one convention must be made in both. Matrices are rebuilt from the transform and the
 * shared screen size on each call.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Errors.h"
#include "engine/platform/Runtime.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UiSystem.h"

namespace Engine {

namespace {

/// The runtime's enabled cameras, in order of enabling.
class CameraList : public RuntimeService {
public:
    explicit CameraList(Runtime&) {}
    std::vector<Camera*> cameras;
};

}  // namespace

// A copy takes over the settings but not the place in the camera list; it joins through its own
// OnEnable.
Camera::Camera(const Camera& other)
    : Component(other),
      _isMain(other._isMain),
      _fieldOfView(other._fieldOfView),
      _near(other._near),
      _far(other._far),
      _cullingMask(other._cullingMask) {}

Camera* Camera::Main() {
    for (Camera* c : Runtime::Current().Service<CameraList>().cameras)
        if (c->_isMain) return c;
    return nullptr;
}

// One screen size for the whole runtime: the interface lays out on it and rays start on it.
glm::vec2 Camera::ScreenSize() {
    return UiSystem::Current().ScreenSize();
}
void Camera::SetScreenSize(glm::vec2 pixels) {
    UiSystem::Current().SetScreenSize(pixels);
}

void Camera::OnEnable() {
    Runtime::Current().Service<CameraList>().cameras.push_back(this);
}

void Camera::OnDisable() {
    if (auto* list = Runtime::Current().FindService<CameraList>()) std::erase(list->cameras, this);
}

void Camera::SetFieldOfView(float degrees) {
    // Written as a negated test so that NaN is rejected too.
    if (!(degrees > 0.0f && degrees < 180.0f))
        throw ArgumentError("Camera: field of view must lie between 0 and 180 degrees");
    _fieldOfView = degrees;
}

void Camera::SetClipPlanes(float nearPlane, float farPlane) {
    if (!(nearPlane > 0.0f && farPlane > nearPlane))
        throw ArgumentError("Camera: clip planes need 0 < near < far");
    _near = nearPlane;
    _far = farPlane;
}

float Camera::Aspect() const {
    const glm::vec2 s = ScreenSize();
    // A screen of zero height counts as square, which avoids a division by zero.
    return s.y > 0.0f ? s.x / s.y : 1.0f;
}

glm::mat4 Camera::ViewMatrix() const {
    const Transform& t = transform();
    // Built from position and rotation only, so the object's scale does not distort the view.
    const glm::mat4 world =
        glm::translate(glm::mat4(1.0f), t.Position()) * glm::mat4_cast(t.Rotation());
    return glm::inverse(world);
}

glm::mat4 Camera::ProjectionMatrix() const {
    // Left-handed: the camera looks along +z.
    return glm::perspectiveLH_NO(glm::radians(_fieldOfView), Aspect(), _near, _far);
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    const glm::vec4 view = ViewMatrix() * glm::vec4(world, 1.0f);
    const glm::vec4 clip = ProjectionMatrix() * view;
    const glm::vec2 size = ScreenSize();
    // Here w equals the depth along the forward axis. A point level with the camera has no
    // projection and gets the screen centre; one behind it has a negative z, which callers can
    // test.
    if (std::abs(clip.w) < 1e-12f) return {size * 0.5f, view.z};
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    return {(ndc.x + 1.0f) * 0.5f * size.x, (ndc.y + 1.0f) * 0.5f * size.y, view.z};
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    const glm::vec2 size = ScreenSize();
    const float ndcX = 2.0f * screen.x / size.x - 1.0f;
    const float ndcY = 2.0f * screen.y / size.y - 1.0f;
    // Half the visible height at depth 1: 60 degrees gives tan(30) = 0.577, so at depth 10 the top
    // edge lies 5.77 units above the axis.
    const float halfHeight = std::tan(glm::radians(_fieldOfView) * 0.5f);
    const glm::vec3 view(ndcX * screen.z * halfHeight * Aspect(), ndcY * screen.z * halfHeight,
                         screen.z);
    const Transform& t = transform();
    return t.Position() + t.Rotation() * view;
}

Ray Camera::ScreenPointToRay(const glm::vec2& pixels) const {
    const glm::vec3 nearPoint = ScreenToWorldPoint({pixels, _near});
    const glm::vec3 farPoint = ScreenToWorldPoint({pixels, _far});
    return Ray(nearPoint, farPoint - nearPoint);
}

}  // namespace Engine
