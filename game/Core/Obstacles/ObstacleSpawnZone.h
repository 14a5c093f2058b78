#pragma once
// Scatters a random number of randomly chosen, randomly turned obstacles around its position
// when a level is created, except in tutorial mode.

#include <optional>
#include <vector>

#include "engine/core/Random.h"
#include "engine/scene/Component.h"
#include "game/Core/Obstacles/ObstacleSpawnConfig.h"

namespace Korvane::Core {
class LevelDispatcher;
}

namespace Korvane {

class ObstacleSpawnZone : public Engine::Component {
public:
    /// A guard on top of BaseChance < 1: code-set chances cannot loop for ever.
    static constexpr int MAX_OBSTACLES = 32;

    /// Not owned: the scene keeps the world's configuration.
    const ObstacleSpawnConfig* Config = nullptr;

    /// Called by the dispatcher for each new location, before OnLevelSpawned. The obstacles are
    /// carved into the navigation mesh before it returns.
    void Init(Core::LevelDispatcher& levelDispatcher);

    /// The obstacles the last Init placed (some may since have removed themselves).
    const std::vector<Engine::Ref<Obstacle>>& Spawned() const { return _spawned; }

private:
    void SpawnObstacles();
    void Spawn();

    std::optional<Engine::SeededRandom> _random;
    Engine::Ref<Core::LevelDispatcher> _levelDispatcher;
    std::vector<Engine::Ref<Obstacle>> _spawned;
};

}  // namespace Korvane
