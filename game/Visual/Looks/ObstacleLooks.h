#pragma once
// The battlefield obstacles of the three worlds, built from primitives: city road barriers,
// crate stacks and wrecked cars; winter snow drifts, ice blocks and log piles; Japanese stone
// lanterns, boulders and bamboo fences.

#include <optional>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/scene/GameObject.h"

namespace Korvane::Visual {

enum class ObstacleLook {
    Barrier,
    Crates,
    Wreck,
    SnowDrift,
    IceBlock,
    LogPile,
    StoneLantern,
    Boulder,
    BambooFence,
};

class ObstacleLooks {
public:
    /// The look named exactly as in obstacles.json ("Barrier", "Boulder", ...), or nothing.
    static std::optional<ObstacleLook> Parse(std::string_view name);

    /// Adds a child "Look" to `parent` standing on y = 0 and filling a box of `size` centred on
    /// the parent's origin. Throws ArgumentError for a size that is not positive.
    static Engine::GameObject& Build(Engine::GameObject& parent, ObstacleLook look, glm::vec3 size);
};

}  // namespace Korvane::Visual
