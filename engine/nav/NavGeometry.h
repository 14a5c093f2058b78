#pragma once
// The walkable ground and the walls of one navigable surface, as oriented boxes.

#include <array>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Engine {

/// Ground is walked on (its top face counts); a wall blocks everything under its footprint.
enum class NavBoxKind { Ground, Wall };

/// One oriented box: centre and rotation in world (or the owner's local) space.
struct NavBox {
    glm::vec3 center{0.0f};
    /// Half the size along each local axis, world units; a ground quad has y = 0.
    glm::vec3 halfExtents{0.5f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    NavBoxKind kind = NavBoxKind::Ground;

    /// The eight corners; index bit 0 picks +x, bit 1 +y, bit 2 +z.
    std::array<glm::vec3, 8> Corners() const;
    /// The top face (the four corners with +y), in order around the face.
    std::array<glm::vec3, 4> TopFace() const;
};

struct NavGeometry {
    std::vector<NavBox> boxes;

    NavGeometry& AddGround(const glm::vec3& center, const glm::vec3& halfExtents,
                           const glm::quat& rotation = glm::quat(1, 0, 0, 0));
    NavGeometry& AddWall(const glm::vec3& center, const glm::vec3& halfExtents,
                         const glm::quat& rotation = glm::quat(1, 0, 0, 0));
    /// The same geometry moved by a local-to-world matrix (rotation and translation; scale is
    /// applied to the extents).
    NavGeometry Transformed(const glm::mat4& localToWorld) const;
    /// World-space bounds of all boxes; false when there are none.
    bool Bounds(glm::vec3& min, glm::vec3& max) const;
};

}  // namespace Engine
