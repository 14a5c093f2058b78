/*
 * Builds each level's location as a copy of a template, placed so that its start anchor meets the
 * end anchor of the location before it. Init, or a direct assignment, must set Config before the
 * first CreateLevel.
 */
#include "game/Core/Level/LevelFactory.h"

#include <utility>

#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "game/Core/Level/LevelLocationsConfig.h"

namespace Korvane::Core {
namespace {

std::string WithoutCloneSuffix(std::string name) {
    const std::string suffix = LevelFactory::CLONE_SUFFIX;
    // Searches from the start after each removal, so "City(Clone)(Clone)" becomes "City".
    for (auto at = name.find(suffix); at != std::string::npos; at = name.find(suffix))
        name.erase(at, suffix.size());
    return name;
}

}  // namespace

void LevelFactory::Init(LevelLocationsConfig& config) {
    Config = &config;
    Engine::Log::Info(config.Name);
}

LevelLocation& LevelFactory::CreateLevel(int level) {
    if (!Config) throw Engine::SetupError("LevelFactory: no LevelLocationsConfig");
    LevelLocation& locationTemplate = Config->GetLevelLocation(level);
    glm::vec3 position(0.0f);
    if (LevelLocation* current = _currentLevel.Get()) {
        glm::vec3 end = current->EndAnchor->transform().Position();
        glm::vec3 start = locationTemplate.StartAnchor->transform().LocalPosition();
        Engine::Destroy(&current->gameObject(), DESTROY_DELAY);
        // With the end at z 40 and the start at local z -10, the copy goes to z 50. This relies on
        // the copy being unrotated.
        position = end - start;
    }
    // The exchange empties NextPosition, so the following level joins on again.
    if (NextPosition) position = *std::exchange(NextPosition, std::nullopt);
    LevelLocation& copy = Engine::Instantiate(locationTemplate, position, glm::quat(1, 0, 0, 0));
    copy.gameObject().SetName(WithoutCloneSuffix(copy.gameObject().Name()));
    _currentLevel = &copy;
    return copy;
}

}  // namespace Korvane::Core
