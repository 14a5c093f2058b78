#pragma once
// Look-ups on the current runtime's navigation mesh.

#include <optional>

#include <glm/glm.hpp>

namespace Engine {

class NavQuery {
public:
    /// The walkable point nearest `point` within `maxDistance` world units, or none.
    static std::optional<glm::vec3> SamplePosition(const glm::vec3& point, float maxDistance);
};

}  // namespace Engine
