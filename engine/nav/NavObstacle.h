#pragma once
// A box carved out of the navigation mesh where its object stands.

#include <glm/glm.hpp>

#include "engine/nav/NavMesh.h"
#include "engine/scene/Component.h"

namespace Engine {

/// The box (centre and size in the object's local frame, scaled by the object) turns with
/// the object about y only. Changes take effect in the next navigation step; walkers keep
/// the agent radius from it.
class NavObstacle : public Component {
public:
    NavObstacle() = default;
    NavObstacle(const NavObstacle& other);

    const glm::vec3& Center() const { return _center; }
    void SetCenter(const glm::vec3& center);
    /// Full size along the local axes, world units before the object's scale.
    const glm::vec3& Size() const { return _size; }
    void SetSize(const glm::vec3& size);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavWorld;
    /// Re-carves when the object has moved or turned since the last carve.
    void Sync(NavMesh& mesh, bool force);

    glm::vec3 _center{0.0f};
    glm::vec3 _size{1.0f};
    NavObstacleId _id = 0;
    glm::vec3 _carvedCenter{0.0f}, _carvedHalf{0.0f};
    float _carvedYaw = 0.0f;
    std::size_t _slot = 0;
};

}  // namespace Engine
