#pragma once
// The people of the battlefield: player soldiers, the three enemy kinds and the ninja, each a
// figure of primitives with a helmet and weapon chosen by kind and skin level.

#include <vector>

#include "game/Visual/Looks/UnitLooks.h"

namespace Korvane::Visual {

class FigureLooks {
public:
    /// Builds a standing figure under `root` (see UnitLooks for the conventions).
    static UnitLookParts Build(Engine::GameObject& root, const UnitLook& look);
    /// Other head gear an enemy may wear instead of its bandana (a cap, a beanie, a hood),
    /// each a "Gear" child of `head`, for a randomly dressed crowd.
    static std::vector<Engine::GameObject*> EnemyHeadGear(Engine::GameObject& head,
                                                          const glm::vec4& cloth);
};

}  // namespace Korvane::Visual
