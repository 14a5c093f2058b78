#pragma once
// A place at the far end of a location where enemies of a wave appear, spread over its width.

#include "engine/scene/Component.h"

namespace Korvane::Core {

class EnemySpawnPoint : public Engine::Component {
public:
    /// An authoring extent along the point's forward axis; waves appear at the point itself.
    float Width = 2.0f;
};

}  // namespace Korvane::Core
