/*
 * Keeps one box in the navigation mesh in step with its object's transform. Enabling registers the
 * obstacle and carves the box, Sync carves again after a real move, and disabling takes it out. A
 * non-zero _id marks a box that is in the mesh, so the setters only store their value while it is
 * 0.
 */
#include "engine/nav/NavObstacle.h"

#include <cmath>

#include "engine/nav/NavWorld.h"
#include "engine/scene/GameObject.h"

namespace Engine {

// The copy starts without an _id, so it never moves or removes the original's box.
NavObstacle::NavObstacle(const NavObstacle& other)
    : Component(other), _center(other._center), _size(other._size) {}

void NavObstacle::SetCenter(const glm::vec3& center) {
    _center = center;
    if (_id) Sync(NavWorld::Current().Mesh(), true);
}

void NavObstacle::SetSize(const glm::vec3& size) {
    _size = glm::abs(size);
    if (_id) Sync(NavWorld::Current().Mesh(), true);
}

void NavObstacle::OnEnable() {
    NavWorld& world = NavWorld::Current();
    world.Register(*this);
    Sync(world.Mesh(), true);
}

void NavObstacle::OnDisable() {
    if (NavWorld* world = Runtime::Current().FindService<NavWorld>()) {
        world->Mesh().RemoveObstacle(_id);
        world->Unregister(*this);
    }
    _id = 0;
}

void NavObstacle::Sync(NavMesh& mesh, bool force) {
    const Transform& t = transform();
    const glm::vec3 center = t.TransformPoint(_center);
    const glm::vec3 half = 0.5f * _size * glm::abs(t.LossyScale());
    const glm::vec3 forward = t.Forward();
    const float yaw = std::atan2(forward.x, forward.z);
    // Re-carving rebuilds tiles: only for real moves.
    if (!force && _id && glm::distance(center, _carvedCenter) < 0.05f &&
        std::abs(yaw - _carvedYaw) < 0.01f && glm::distance(half, _carvedHalf) < 1e-4f)
        return;
    // Moves are measured from the last carve, not the last call, so slow drift adds up: at 0.02
    // per step, the third step (0.06) carves again.
    _carvedCenter = center;
    _carvedHalf = half;
    _carvedYaw = yaw;
    if (_id)
        mesh.SetObstacle(_id, center, half, yaw);
    else
        _id = mesh.AddObstacle(center, half, yaw);
}

}  // namespace Engine
