#include "game/Core/Obstacles/ObstacleSpawnZone.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Errors.h"
#include "engine/nav/NavWorld.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/SceneManager.h"
#include "game/Core/Level/LevelDispatcher.h"
#include "game/Core/Obstacles/Obstacle.h"

namespace Korvane {

void ObstacleSpawnZone::Init(Core::LevelDispatcher& levelDispatcher) {
    _levelDispatcher = &levelDispatcher;
    // Seeded from the shared source rather than the clock, so a seeded run replays.
    const auto high = static_cast<std::uint64_t>(Engine::Random::Range(0, 1 << 30));
    const auto low = static_cast<std::uint64_t>(Engine::Random::Range(0, 1 << 30));
    _random.emplace((high << 30) | low);
    _spawned.clear();
    if (levelDispatcher.IsTutorialLevel()) return;
    SpawnObstacles();
    // The first wave must not find a path through an obstacle that is still waiting to be
    // carved: apply every queued change now rather than a few tiles per frame.
    Engine::NavWorld::Current().Mesh().Flush();
}

void ObstacleSpawnZone::SpawnObstacles() {
    if (!Config) throw Engine::SetupError("ObstacleSpawnZone: no ObstacleSpawnConfig");
    for (int n = 1; n <= MAX_OBSTACLES; ++n) {
        const auto r = static_cast<float>(_random->NextDouble());
        if (Config->GetSpawnChance(n) <= r) return;
        Spawn();
    }
}

void ObstacleSpawnZone::Spawn() {
    const auto count = static_cast<int>(Config->Obstacles.size());
    if (count == 0)
        throw Engine::SetupError("ObstacleSpawnZone: " + Config->Name + " has no obstacles");
    Obstacle* chosen = Config->Obstacles[static_cast<std::size_t>(_random->Next(count))].Get();
    if (!chosen) throw Engine::SetupError("ObstacleSpawnZone: an obstacle template is gone");
    const Engine::Transform& root = chosen->transform();
    auto* box = chosen->GetComponent<Engine::BoxCollider>();
    if (!box) throw Engine::SetupError("ObstacleSpawnZone: obstacle without a box collider");
    const glm::vec3 s = box->Size();
    // The full size on each side, as authored: the templates' boxes set the scatter.
    const glm::vec3 local{Engine::Random::Range(-s.x, s.x), Engine::Random::Range(-s.y, s.y),
                          Engine::Random::Range(-s.z, s.z)};
    const glm::vec3 p = root.TransformPoint(local);
    const float turn = static_cast<float>(_random->NextDouble()) * 360.0f;
    const glm::vec3 zone = transform().Position();
    Engine::GameObject& copy =
        Engine::Instantiate(chosen->gameObject(), {zone.x + p.x, zone.y, zone.z + p.z},
                            glm::angleAxis(glm::radians(turn), glm::vec3(0, 1, 0)), &gameObject());
    _spawned.emplace_back(copy.GetComponent<Obstacle>());
}

}  // namespace Korvane
