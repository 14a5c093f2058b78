/*
 * Turns a level number into a location template. Levels run in cycles of 30 that pass through
 * City, Winter and Japan, with a random pick inside a world except at the fixed start. A stored
 * count of opened worlds keeps each new-world announcement from repeating in later cycles.
 */
#include "game/Core/Level/LevelLocationsConfig.h"

#include "engine/core/Errors.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/storage/KeyValueStore.h"

namespace Korvane::Core {

LevelLocation& LevelLocationsConfig::PickRandom(
    const std::vector<Engine::Ref<LevelLocation>>& world, const char* worldName) {
    if (world.empty())
        throw Engine::SetupError(std::string("LevelLocationsConfig: no ") + worldName +
                                 " locations");
    LevelLocation* location = world[Engine::Random::Range(0, static_cast<int>(world.size()))].Get();
    if (!location)
        throw Engine::SetupError(std::string("LevelLocationsConfig: missing ") + worldName +
                                 " location");
    return *location;
}

LevelLocation& LevelLocationsConfig::GetLevelLocation(int level) {
    auto& store = Engine::KeyValueStore::Current();
    int opened = store.GetInt(openedLocationsSaveKey, 0, OPENED_LOCATIONS_RANGE);
    // Listeners run before currentLevel changes, so CurrentLevel() still gives them the previous
    // level.
    OnLevelInitialized.Raise(level);
    currentLevel = level;
    Engine::Log::Info(
        Engine::Format("[LevelLocationConfig] level: {0}; CurrentLevel: {1}", level, currentLevel));
    // Level 31 gives 1 and level 30 gives 0, and both take the fixed City location; 2 to 10 are
    // City, 11 to 20 Winter, 21 to 29 Japan.
    int m = level % LEVELS_PER_CYCLE;
    if (m <= 1) {
        if (BaseCityLocations.empty() || !BaseCityLocations[0])
            throw Engine::SetupError("LevelLocationsConfig: no fixed first City location");
        return *BaseCityLocations[0].Get();
    }
    if (m <= 10) return PickRandom(BaseCityLocations, "City");
    if (m <= 20) {
        Engine::Log::Info(Engine::Format("openedLocationsNumber: {0}", opened));
        if (opened == 0) {
            Engine::Log::Info("on new world spawned");
            OnNewWorldSpawned.Raise(LocationType::Winter, true);
            store.SetInt(openedLocationsSaveKey, 1);
        }
        return PickRandom(WinterLocations, "Winter");
    }
    // Announced only when the stored count is exactly 1; otherwise a Japan location is returned
    // silently.
    if (opened == 1) {
        OnNewWorldSpawned.Raise(LocationType::Japan, true);
        store.SetInt(openedLocationsSaveKey, 2);
    }
    return PickRandom(JapanLocations, "Japan");
}

// The first entry for the type wins, and the returned reference points into locationSprites.
const std::string& LevelLocationsConfig::GetSprite(LocationType type) const {
    for (const auto& sprite : locationSprites)
        if (sprite.Type == type) return sprite.Image;
    throw Engine::SetupError("LevelLocationsConfig: no image for world " +
                             std::to_string(static_cast<int>(type)));
}

}  // namespace Korvane::Core
