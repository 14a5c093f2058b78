/*
 * Forwards ray queries to the current runtime's physics world, so callers need not include that
 * class themselves.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/PhysicsWorld.h"

namespace Engine {

std::optional<RaycastHit> Physics::Raycast(const Ray& ray, float maxDistance,
                                           std::uint32_t layerMask, bool hitTriggers) {
    return PhysicsWorld::Current().Raycast(ray, maxDistance, layerMask, hitTriggers);
}

}  // namespace Engine
