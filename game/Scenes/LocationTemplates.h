#pragma once
// The location templates of the battle scene, built from the authored level data.

#include <map>
#include <memory>
#include <string>

#include "engine/scene/Scene.h"
#include "game/Core/Level/LevelLocationsConfig.h"
#include "game/Core/Level/LocationData.h"
#include "game/Scenes/ObstacleTemplates.h"

namespace Korvane::Scenes {

/// Location templates by name, so catalogues that share locations share their templates.
using LocationTemplateMap = std::map<std::string, Engine::Ref<Core::LevelLocation>>;

/// Builds one template per location and the catalogue named `catalogue` ("Main", "Tutorial").
/// Each location's obstacle zone takes its world's entry of `obstacles` (none when absent). With
/// `built`, templates already there are reused and new ones are added to it.
std::unique_ptr<Core::LevelLocationsConfig> BuildLocationCatalogue(
    Engine::Scene& scene, const Core::LevelsData& levels, const std::string& catalogue,
    const ObstacleConfigs* obstacles = nullptr, LocationTemplateMap* built = nullptr);

/// One location as a never-active template: ground, walls, placeable ground, marks, and the
/// obstacle zone with `obstacles` (not owned; may be null).
Core::LevelLocation& BuildLocationTemplate(Engine::Scene& scene, const Core::LocationData& data,
                                           const ObstacleSpawnConfig* obstacles = nullptr);

}  // namespace Korvane::Scenes
