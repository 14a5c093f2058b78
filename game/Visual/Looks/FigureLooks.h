#pragma once
// The people of the battlefield: player soldiers, the three enemy kinds and the ninja, each a
// figure of primitives with a helmet and weapon chosen by kind and skin level.

#include "game/Visual/Looks/UnitLooks.h"

namespace Korvane::Visual {

class FigureLooks {
public:
    /// Builds a standing figure under `root` (see UnitLooks for the conventions).
    static UnitLookParts Build(Engine::GameObject& root, const UnitLook& look);
};

}  // namespace Korvane::Visual
