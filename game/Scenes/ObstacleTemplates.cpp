/*
 * Builds obstacle templates and groups them into one spawn configuration per world.
 * BuildObstacleTemplates walks the worlds and calls BuildObstacleTemplate for each authored entry,
 * storing references to the results. The configurations belong to the returned map, while the
 * templates are created in the scene.
 */
#include "game/Scenes/ObstacleTemplates.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Errors.h"
#include "engine/nav/NavObstacle.h"
#include "engine/physics/BoxCollider.h"
#include "game/Core/Obstacles/Obstacle.h"
#include "game/Visual/Looks/ObstacleLooks.h"

namespace Korvane::Scenes {

Obstacle& BuildObstacleTemplate(Engine::Scene& scene, const ObstacleTemplateData& data) {
    // Parsed before the template is created, so an unknown look throws without leaving a partly
    // built object for this entry.
    auto look = Visual::ObstacleLooks::Parse(data.Look);
    if (!look)
        throw Engine::DataError("config/obstacles.json: " + data.Name + ": unknown look " +
                                data.Look);
    Engine::GameObject& root = scene.CreateTemplate(data.Name);
    Engine::Transform& t = root.GetTransform();
    t.SetLocalPosition(data.Position);
    t.SetLocalRotation(glm::angleAxis(glm::radians(data.RotationY), glm::vec3(0, 1, 0)));
    t.SetLocalScale(data.Scale);
    // Obstacle first, so it halves the carve before the navigation obstacle is first enabled.
    auto& obstacle = root.AddComponent<Obstacle>();
    // Lifts the box by half its height so that it rests on the root's origin: a height of 2 puts
    // the centre at 1 and the box spans 0 to 2.
    const glm::vec3 standing{0.0f, data.Size.y * 0.5f, 0.0f};
    auto& collider = root.AddComponent<Engine::BoxCollider>();
    collider.SetCenter(standing);
    collider.SetSize(data.Size);
    auto& carve = root.AddComponent<Engine::NavObstacle>();
    carve.SetCenter(standing);
    carve.SetSize(data.Size);
    Visual::ObstacleLooks::Build(root, *look, data.Size);
    return obstacle;
}

ObstacleConfigs BuildObstacleTemplates(Engine::Scene& scene,
                                       const std::vector<ObstacleSpawnData>& worlds) {
    ObstacleConfigs configs;
    for (const auto& world : worlds) {
        auto config = std::make_unique<ObstacleSpawnConfig>();
        config->Name = world.Name;
        config->BaseChance = world.BaseChance;
        for (const auto& data : world.Obstacles)
            config->Obstacles.emplace_back(&BuildObstacleTemplate(scene, data));
        // A later entry for the same world replaces the earlier configuration. Worlds without an
        // entry are absent from the map, which the location builder treats as having no obstacles.
        configs[world.World] = std::move(config);
    }
    return configs;
}

}  // namespace Korvane::Scenes
