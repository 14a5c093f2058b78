#pragma once
// What a ray struck first: where, how far along the ray, and which collider of which object.

#include <glm/glm.hpp>

namespace Engine {

class BoxCollider;
class GameObject;

struct RaycastHit {
    glm::vec3 point{0.0f};
    /// Outward face normal of the box at the point.
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    float distance = 0.0f;
    BoxCollider* collider = nullptr;
    GameObject* gameObject = nullptr;
};

}  // namespace Engine
