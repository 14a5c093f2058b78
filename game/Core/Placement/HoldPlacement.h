#pragma once
// Where a finger held on the field puts its next unit: under the finger while the ground there
// is free, so a moving finger lays units side by side along its path; while the finger rests on
// ground units already cover, one unit a step on the nearest free ground around it, and once
// none is left within reach, where the units stand least crowded.

#include <functional>
#include <optional>
#include <span>

#include <glm/vec3.hpp>

namespace Korvane::Core {

class HoldPlacement {
public:
    /// Game seconds between units while the finger rests on covered ground. It rests while it
    /// stays within a unit's radius of where it came to rest.
    static constexpr float STEP = 0.1f;
    /// How far from the finger (world units) a resting finger's units may go.
    static constexpr float REACH = 2.5f;

    /// The ground a unit stands on: its centre and radius.
    struct Footprint {
        glm::vec3 centre;
        float radius;
    };
    /// Whether a unit may stand at `point` (moved onto the ground there when it may).
    using GroundTest = std::function<bool(glm::vec3& point)>;

    /// A new press: its first held unit waits for nothing.
    void Reset();
    /// Where the next unit of `radius` goes, the finger being at `finger` (on placeable ground)
    /// `dt` game seconds after the last call; none this frame. `taken` is the ground the units
    /// already on the field cover.
    std::optional<glm::vec3> Next(const glm::vec3& finger, float radius,
                                  std::span<const Footprint> taken, float dt,
                                  const GroundTest& ground);

    /// How far `point` is from touching the nearest footprint by a unit of `radius`: negative
    /// when they overlap.
    static float Clearance(const glm::vec3& point, float radius, std::span<const Footprint> taken);

private:
    bool _resting = false;
    glm::vec3 _restingAt{0.0f};
    float _restedFor = 0.0f;  // game seconds since the finger came to rest or last placed
};

}  // namespace Korvane::Core
