#pragma once
// A box in world space with its own axes: overlap and ray tests for the collision layer.

#include <optional>

#include <glm/glm.hpp>

#include "engine/physics/Ray.h"

namespace Engine {

struct OrientedBox {
    glm::vec3 center{0.0f};
    /// Unit axes of the box (columns of its rotation).
    glm::mat3 axes{1.0f};
    glm::vec3 halfExtents{0.5f};

    /// The box of local centre and size under a local-to-world matrix (rotation, scale,
    /// translation; scale is taken per axis).
    static OrientedBox FromTransform(const glm::mat4& localToWorld, const glm::vec3& center,
                                     const glm::vec3& size);

    /// Axis-aligned bounds.
    void Bounds(glm::vec3& min, glm::vec3& max) const;
    /// Whether the boxes intersect or touch (separating-axis test).
    bool Overlaps(const OrientedBox& other) const;
    /// The very same box, to the bit (a NaN is never the same).
    bool operator==(const OrientedBox& other) const {
        return center == other.center && axes == other.axes && halfExtents == other.halfExtents;
    }

    struct RayHit {
        float distance;
        glm::vec3 normal;
    };
    /// Where the ray enters the box within [0, maxDistance]; a ray starting inside hits at 0.
    std::optional<RayHit> Raycast(const Ray& ray, float maxDistance) const;
};

}  // namespace Engine
