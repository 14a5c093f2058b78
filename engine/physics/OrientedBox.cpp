/*
 * Builds a world-space box from a matrix and tests it against other boxes and rays by projecting
 * onto box axes. FromTransform moves each column's length into the half extents, leaving unit
 * axes; the tests rely on those being unit length and perpendicular.
 */
#include "engine/physics/OrientedBox.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace Engine {

OrientedBox OrientedBox::FromTransform(const glm::mat4& m, const glm::vec3& center,
                                       const glm::vec3& size) {
    OrientedBox box;
    box.center = glm::vec3(m * glm::vec4(center, 1.0f));
    for (int i = 0; i < 3; ++i) {
        const glm::vec3 axis(m[i]);
        const float scale = glm::length(axis);
        // A column scaled to zero has no direction, and dividing would give NaN; a coordinate axis
        // takes its place with a half extent of 0.
        box.axes[i] = scale > 0.0f ? axis / scale : glm::vec3(i == 0, i == 1, i == 2);
        box.halfExtents[i] = 0.5f * std::abs(size[i]) * scale;
    }
    return box;
}

void OrientedBox::Bounds(glm::vec3& min, glm::vec3& max) const {
    glm::vec3 reach(0.0f);
    // Each axis adds its largest possible share per coordinate: half extents of 1 turned 45
    // degrees about y reach 0.707 + 0.707 = 1.414 in x.
    for (int i = 0; i < 3; ++i)
        reach += glm::abs(axes[i]) * halfExtents[i];
    min = center - reach;
    max = center + reach;
}

bool OrientedBox::Overlaps(const OrientedBox& b) const {
    // Gottschalk's separating-axis test: 3 + 3 face axes and 9 edge cross products.
    constexpr float EPS = 1e-5f;
    glm::mat3 r, absR;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            r[i][j] = glm::dot(axes[i], b.axes[j]);
            // For nearly parallel edges the cross product is close to zero and rounding alone
            // could look like a gap; the margin tips such cases towards overlap.
            absR[i][j] = std::abs(r[i][j]) + EPS;
        }
    const glm::vec3 d = b.center - center;
    const glm::vec3 t(glm::dot(d, axes[0]), glm::dot(d, axes[1]), glm::dot(d, axes[2]));
    const glm::vec3& ea = halfExtents;
    const glm::vec3& eb = b.halfExtents;
    for (int i = 0; i < 3; ++i) {
        const float rb = eb[0] * absR[i][0] + eb[1] * absR[i][1] + eb[2] * absR[i][2];
        // Strictly greater, so boxes that just touch count as overlapping.
        if (std::abs(t[i]) > ea[i] + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        const float ra = ea[0] * absR[0][j] + ea[1] * absR[1][j] + ea[2] * absR[2][j];
        const float tj = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
        if (std::abs(tj) > ra + eb[j]) return false;
    }
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            // The axis here is the cross product of axis i and b's axis j, so the extents along
            // those two add nothing.
            const float ra = ea[i1] * absR[i2][j] + ea[i2] * absR[i1][j];
            const float rb = eb[j1] * absR[i][j2] + eb[j2] * absR[i][j1];
            const float tl = t[i2] * r[i1][j] - t[i1] * r[i2][j];
            if (std::abs(tl) > ra + rb) return false;
        }
    }
    return true;
}

std::optional<OrientedBox::RayHit> OrientedBox::Raycast(const Ray& ray, float maxDistance) const {
    // Slabs in the box's own frame.
    const glm::vec3 d = ray.origin - center;
    float tmin = 0.0f, tmax = maxDistance;
    int enterAxis = -1;
    float enterSign = 0.0f;
    for (int i = 0; i < 3; ++i) {
        const float o = glm::dot(d, axes[i]);
        const float dir = glm::dot(ray.direction, axes[i]);
        const float e = halfExtents[i];
        // A ray parallel to this pair of faces never crosses them: it misses if it starts outside,
        // and otherwise the axis sets no limit.
        if (std::abs(dir) < 1e-8f) {
            if (o < -e || o > e) return std::nullopt;
            continue;
        }
        // With e = 1, o = 3 and dir = -1, t1 = 4 and t2 = 2; they swap, and the ray enters at 2
        // through the +axis face. These are distances only if the direction has unit length.
        float t1 = (-e - o) / dir, t2 = (e - o) / dir;
        float sign = -1.0f;  // entering through the -axis face
        if (t1 > t2) {
            std::swap(t1, t2);
            sign = 1.0f;
        }
        if (t1 > tmin) {
            tmin = t1;
            enterAxis = i;
            enterSign = sign;
        }
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return std::nullopt;
    }
    // If no face was entered after the start, the ray began inside or on the box, and the normal
    // points back along it.
    RayHit hit{tmin, -ray.direction};
    if (enterAxis >= 0) hit.normal = axes[enterAxis] * enterSign;
    return hit;
}

}  // namespace Engine
