#pragma once
// Creates each level's location so that it continues the previous one, which goes 3 s later.

#include <optional>
#include <string>

#include "engine/scene/Component.h"
#include "game/Core/Level/LevelLocation.h"

namespace Korvane::Core {

class LevelLocationsConfig;

class LevelFactory : public Engine::Component {
public:
    static constexpr float DESTROY_DELAY = 3.0f;
    static constexpr const char* CLONE_SUFFIX = "(Clone)";

    /// Not owned: the catalogue lives as long as the scene's assembly keeps it.
    LevelLocationsConfig* Config = nullptr;
    /// Where the next location goes instead of continuing the current one (a replay's level
    /// stands where it was recorded); used once.
    std::optional<glm::vec3> NextPosition;

    void Init(LevelLocationsConfig& config);
    LevelLocation& CreateLevel(int level);
    LevelLocation* Current() const { return _currentLevel.Get(); }

private:
    Engine::Ref<LevelLocation> _currentLevel;
};

}  // namespace Korvane::Core
