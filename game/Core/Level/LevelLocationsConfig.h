#pragma once
// The location templates of each world and the choice of template for a level number.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/scene/Ref.h"
#include "engine/storage/KeyValueStore.h"
#include "game/Core/Level/LevelLocation.h"
#include "game/Core/Level/LocationType.h"

namespace Korvane::Core {

struct LocationSprite {
    LocationType Type = LocationType::City;
    std::string Image;  // sprite name
};

class LevelLocationsConfig {
public:
    static constexpr const char* openedLocationsSaveKey = "opened_locations_key";
    /// Worlds opened: 0 City, 1 Winter, 2 Japan; a stored value outside reads as 0.
    static constexpr Engine::IntRange OPENED_LOCATIONS_RANGE{0, 2};
    static constexpr int LEVELS_PER_CYCLE = 30;

    std::string Name;
    std::vector<Engine::Ref<LevelLocation>> Locations;
    std::vector<Engine::Ref<LevelLocation>> BaseCityLocations;
    std::vector<Engine::Ref<LevelLocation>> WinterLocations;
    std::vector<Engine::Ref<LevelLocation>> JapanLocations;
    std::vector<LocationSprite> locationSprites;

    Engine::Event<LocationType, bool> OnNewWorldSpawned;
    Engine::Event<int> OnLevelInitialized;

    /// The template for `level` (1 and up), announcing the first entry into Winter and Japan.
    LevelLocation& GetLevelLocation(int level);
    const std::string& GetSprite(LocationType type) const;
    int CurrentLevel() const { return currentLevel; }
    /// Expires when the catalogue is destroyed: a listener that may outlive it (a component
    /// disabled while the scene unloads) checks this before it unsubscribes.
    std::weak_ptr<const void> Lifetime() const { return _lifetime.token; }

private:
    static LevelLocation& PickRandom(const std::vector<Engine::Ref<LevelLocation>>& world,
                                     const char* worldName);
    int currentLevel = 0;
    // Each catalogue's own: a copy gets a token of its own.
    struct LifetimeToken {
        std::shared_ptr<const void> token = std::make_shared<int>(0);
        LifetimeToken() = default;
        LifetimeToken(const LifetimeToken&) : LifetimeToken() {}
        LifetimeToken& operator=(const LifetimeToken&) { return *this; }
    } _lifetime;
};

}  // namespace Korvane::Core
