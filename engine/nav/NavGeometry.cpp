/*
 * Collects ground and wall boxes and derives points, bounds and moved copies from them. The Add
 * calls append and return the same object, so they can be chained. Corners is the one place where
 * a box becomes points: TopFace picks from its fixed index order and Bounds sweeps its result, so
 * changing that order breaks the face loop. Transformed leaves its source alone and fills a new
 * list.
 */
#include "engine/nav/NavGeometry.h"

#include <algorithm>

namespace Engine {

std::array<glm::vec3, 8> NavBox::Corners() const {
    std::array<glm::vec3, 8> out;
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 sign((i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f,
                             (i & 4) ? 1.0f : -1.0f);
        // The signs scale the extents before the rotation, so they act along the box's own axes; i
        // = 5 gives (+x, -y, +z).
        out[i] = center + rotation * (sign * halfExtents);
    }
    return out;
}

std::array<glm::vec3, 4> NavBox::TopFace() const {
    const auto c = Corners();
    // (-x,-z), (-x,+z), (+x,+z), (+x,-z): a loop around the face.
    return {c[2], c[6], c[7], c[3]};
}

NavGeometry& NavGeometry::AddGround(const glm::vec3& center, const glm::vec3& halfExtents,
                                    const glm::quat& rotation) {
    boxes.push_back({center, halfExtents, rotation, NavBoxKind::Ground});
    return *this;
}

NavGeometry& NavGeometry::AddWall(const glm::vec3& center, const glm::vec3& halfExtents,
                                  const glm::quat& rotation) {
    boxes.push_back({center, halfExtents, rotation, NavBoxKind::Wall});
    return *this;
}

NavGeometry NavGeometry::Transformed(const glm::mat4& m) const {
    NavGeometry out;
    const glm::vec3 scale(glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])),
                          glm::length(glm::vec3(m[2])));
    glm::mat3 r(m);
    // quat_cast needs unit columns; a column of zero length is left alone rather than divided by
    // zero.
    for (int i = 0; i < 3; ++i)
        if (scale[i] > 0.0f) r[i] /= scale[i];
    const glm::quat q = glm::quat_cast(r);
    for (const NavBox& b : boxes) {
        NavBox t = b;
        t.center = glm::vec3(m * glm::vec4(b.center, 1.0f));
        t.rotation = glm::normalize(q * b.rotation);
        // Scale acts along the owner's axes, which for level data are the box's own axes.
        t.halfExtents = b.halfExtents * scale;
        out.boxes.push_back(t);
    }
    return out;
}

bool NavGeometry::Bounds(glm::vec3& min, glm::vec3& max) const {
    if (boxes.empty()) return false;
    // Starting inside out lets the first corner replace both limits.
    min = glm::vec3(1e30f);
    max = glm::vec3(-1e30f);
    for (const NavBox& b : boxes)
        for (const glm::vec3& c : b.Corners()) {
            min = glm::min(min, c);
            max = glm::max(max, c);
        }
    return true;
}

}  // namespace Engine
