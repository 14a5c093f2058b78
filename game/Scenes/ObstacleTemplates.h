#pragma once
// The obstacle templates of each world and their spawn configurations, from obstacles.json.

#include <map>
#include <memory>
#include <vector>

#include "engine/scene/Scene.h"
#include "game/Core/Obstacles/ObstacleSpawnConfig.h"

namespace Korvane::Scenes {

using ObstacleConfigs = std::map<Core::LocationType, std::unique_ptr<ObstacleSpawnConfig>>;

/// One never-active template per authored obstacle (collider, carve, look) and one
/// configuration per world.
ObstacleConfigs BuildObstacleTemplates(Engine::Scene& scene,
                                       const std::vector<ObstacleSpawnData>& worlds);

/// One obstacle template: its root placement as authored, a solid box collider of `Size`
/// standing on the ground, a navigation obstacle of the same box and the look.
Obstacle& BuildObstacleTemplate(Engine::Scene& scene, const ObstacleTemplateData& data);

}  // namespace Korvane::Scenes
