/*
 * Forwards nearest-point look-ups to the mesh of the current NavWorld, keeping no state.
 */
#include "engine/nav/NavQuery.h"

#include "engine/nav/NavWorld.h"

namespace Engine {

std::optional<glm::vec3> NavQuery::SamplePosition(const glm::vec3& point, float maxDistance) {
    return NavWorld::Current().Mesh().SamplePosition(point, maxDistance);
}

}  // namespace Engine
