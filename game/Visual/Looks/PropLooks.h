#pragma once
// Scenery of the three worlds built from primitives: city buildings, lamps, cars and fountains;
// winter pines, snowmen, ice and towers; Japanese gates, lanterns, cherry trees, bridges and
// temples. Props never move: batch their location with Engine::StaticBatcher.

#include <optional>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/scene/GameObject.h"
#include "game/Core/Level/LocationType.h"

namespace Korvane::Visual {

enum class PropKind {
    Building,
    Lamp,
    Car,
    Fountain,
    Pine,
    Snowman,
    Ice,
    Tower,
    Torii,
    Lantern,
    Sakura,
    Bridge,
    Temple,
};

/// The ground pieces of a location.
enum class GroundKind { Walkable, Placeable, Wall, FinishLine };

class PropLooks {
public:
    /// The kind named exactly as in the level files ("Building", "Torii", ...), or nothing.
    static std::optional<PropKind> Parse(std::string_view name);

    /// Adds a child "Prop <Kind>" to `parent` standing on the bottom of the box `center`, `size`
    /// (parent space) and filling it. Colours follow `world`; the box's position picks among
    /// variants, so a street of buildings is not all alike yet rebuilds the same. Throws
    /// ArgumentError for a size that is not positive or a value outside the enumerations.
    static Engine::GameObject& Build(Engine::GameObject& parent, PropKind kind,
                                     Core::LocationType world, glm::vec3 center, glm::vec3 size);

    /// A box of ground in the world's colour for its kind (the finish line striped).
    static Engine::GameObject& BuildGround(Engine::GameObject& parent, GroundKind kind,
                                           Core::LocationType world, glm::vec3 center,
                                           glm::vec3 size);
};

}  // namespace Korvane::Visual
