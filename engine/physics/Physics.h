#pragma once
// Collision queries on the current runtime's colliders.

#include <cstdint>
#include <limits>
#include <optional>

#include "engine/physics/Ray.h"
#include "engine/physics/RaycastHit.h"

namespace Engine {

class Physics {
public:
    static constexpr std::uint32_t ALL_LAYERS = 0xffffffffu;
    /// Objects on this layer are not hit by rays cast with the default mask.
    static constexpr int IGNORE_RAYCAST_LAYER = 2;
    static constexpr std::uint32_t DEFAULT_RAYCAST_LAYERS =
        ALL_LAYERS & ~(1u << IGNORE_RAYCAST_LAYER);

    /// The nearest collider the ray enters within `maxDistance` world units (triggers too,
    /// as game engines do by default), or none.
    static std::optional<RaycastHit> Raycast(
        const Ray& ray, float maxDistance = std::numeric_limits<float>::infinity(),
        std::uint32_t layerMask = ALL_LAYERS, bool hitTriggers = true);
};

}  // namespace Engine
