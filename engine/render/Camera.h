#pragma once
// A perspective camera on a game object: projection, the screen it draws to and the layers it sees.
//
// Screen points are pixels with the origin at the bottom-left corner and y up; a screen point's
// z is the depth in front of the camera along its forward axis, in world units.

#include <cstdint>

#include <glm/glm.hpp>

#include "engine/physics/Ray.h"
#include "engine/scene/Component.h"

namespace Engine {

class Camera : public Component {
public:
    Camera() = default;
    Camera(const Camera& other);

    /// The first enabled main camera, in order of enabling; null when there is none.
    static Camera* Main();
    /// The screen (or window) size in pixels, shared with the interface; back ends set it.
    static glm::vec2 ScreenSize();
    static void SetScreenSize(glm::vec2 pixels);

    /// Whether Main() may return this camera (default true).
    bool IsMain() const { return _isMain; }
    void SetIsMain(bool isMain) { _isMain = isMain; }
    /// Vertical field of view, degrees.
    float FieldOfView() const { return _fieldOfView; }
    void SetFieldOfView(float degrees);
    float NearClipPlane() const { return _near; }
    float FarClipPlane() const { return _far; }
    void SetClipPlanes(float nearPlane, float farPlane);
    /// Bit n set: objects on layer n are drawn.
    std::uint32_t CullingMask() const { return _cullingMask; }
    void SetCullingMask(std::uint32_t mask) { _cullingMask = mask; }
    bool SeesLayer(int layer) const { return (_cullingMask >> (layer & 31)) & 1u; }

    float Aspect() const;
    /// World to camera space (camera at the origin looking along +z, y up).
    glm::mat4 ViewMatrix() const;
    /// Camera space to clip space (depth -1..1 between the clip planes).
    glm::mat4 ProjectionMatrix() const;

    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    /// The world point at a screen point's pixels and depth (its z).
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    /// From the near plane through the pixel, away from the camera.
    Ray ScreenPointToRay(const glm::vec2& pixels) const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool _isMain = true;
    float _fieldOfView = 60.0f;
    float _near = 0.3f;
    float _far = 1000.0f;
    std::uint32_t _cullingMask = 0xffffffffu;
};

}  // namespace Engine
