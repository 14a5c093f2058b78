#pragma once
// The location templates of the battle scene, built from the authored level data.

#include <map>
#include <memory>
#include <string>

#include "engine/scene/Scene.h"
#include "game/Core/Level/LevelLocationsConfig.h"
#include "game/Core/Level/LocationData.h"

namespace Korvane::Scenes {

/// Builds one template per location and the catalogue named `catalogue` ("Main", "Tutorial").
std::unique_ptr<Core::LevelLocationsConfig> BuildLocationCatalogue(Engine::Scene& scene,
                                                                   const Core::LevelsData& levels,
                                                                   const std::string& catalogue);

/// One location as a never-active template: ground, walls, placeable ground, marks.
Core::LevelLocation& BuildLocationTemplate(Engine::Scene& scene, const Core::LocationData& data);

}  // namespace Korvane::Scenes
