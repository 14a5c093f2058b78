#include "game/Core/Placement/HoldPlacement.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

namespace Korvane::Core {
namespace {

float Flat(const glm::vec3& a, const glm::vec3& b) {
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

struct Candidate {
    glm::vec3 point;
    float clearance;
};

// Rings round the finger a radius apart, out to the reach, each with points about a radius
// apart along it.
std::vector<std::vector<glm::vec3>> RingsAround(const glm::vec3& finger, float radius) {
    constexpr float TAU = 6.28318530718f;
    const float spacing = std::max(radius, 0.2f);
    std::vector<std::vector<glm::vec3>> rings;
    for (float d = spacing; d <= HoldPlacement::REACH + 1e-4f; d += spacing) {
        int count = std::max(6, static_cast<int>(std::ceil(TAU * d / spacing)));
        std::vector<glm::vec3>& ring = rings.emplace_back();
        for (int i = 0; i < count; ++i) {
            float angle = TAU * static_cast<float>(i) / static_cast<float>(count);
            ring.push_back(finger + glm::vec3(std::cos(angle), 0.0f, std::sin(angle)) * d);
        }
    }
    return rings;
}

// The roomiest of `points` that the ground takes, if one has at least `least` clearance.
std::optional<glm::vec3> Roomiest(const std::vector<glm::vec3>& points, float radius,
                                  std::span<const HoldPlacement::Footprint> taken, float least,
                                  const HoldPlacement::GroundTest& ground) {
    std::vector<Candidate> candidates;
    for (const glm::vec3& p : points) {
        float clearance = HoldPlacement::Clearance(p, radius, taken);
        if (clearance >= least) candidates.push_back({p, clearance});
    }
    std::stable_sort(
        candidates.begin(), candidates.end(),
        [](const Candidate& a, const Candidate& b) { return a.clearance > b.clearance; });
    for (Candidate& c : candidates)
        if (ground(c.point)) return c.point;
    return std::nullopt;
}

}  // namespace

void HoldPlacement::Reset() {
    _resting = false;
}

float HoldPlacement::Clearance(const glm::vec3& point, float radius,
                               std::span<const Footprint> taken) {
    float clearance = std::numeric_limits<float>::infinity();
    for (const Footprint& f : taken) {
        clearance = std::min(clearance, Flat(point, f.centre) - f.radius - radius);
    }
    return clearance;
}

std::optional<glm::vec3> HoldPlacement::Next(const glm::vec3& finger, float radius,
                                             std::span<const Footprint> taken, float dt,
                                             const GroundTest& ground) {
    // A new press rests from its first held point on, with no wait.
    if (!_resting || Flat(finger, _restingAt) > radius) {
        _restedFor = _resting ? 0.0f : STEP;
        _restingAt = finger;
        _resting = true;
    } else {
        _restedFor += dt;
    }
    // The finger on free ground: a unit at once, so a moving finger lays them side by side.
    if (Clearance(finger, radius, taken) >= 0.0f) {
        _restedFor = 0.0f;
        return finger;
    }
    if (_restedFor < STEP) return std::nullopt;
    std::vector<std::vector<glm::vec3>> rings = RingsAround(finger, radius);
    std::optional<glm::vec3> placed;
    for (const auto& ring : rings)
        if ((placed = Roomiest(ring, radius, taken, 0.0f, ground))) break;
    if (!placed) {
        // Every spot within reach is covered: the least crowded one, the finger's own included.
        std::vector<glm::vec3> all{finger};
        for (const auto& ring : rings)
            all.insert(all.end(), ring.begin(), ring.end());
        placed = Roomiest(all, radius, taken, -std::numeric_limits<float>::infinity(), ground);
        if (!placed) placed = finger;  // the finger's own point is placeable ground
    }
    _restedFor = 0.0f;
    return placed;
}

}  // namespace Korvane::Core
