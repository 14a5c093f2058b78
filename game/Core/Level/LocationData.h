#pragma once
// A battlefield location as authored in assets/levels/: geometry, marked points and props.

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "game/Core/Config/ConfigReader.h"
#include "game/Core/Level/LocationType.h"

namespace Korvane::Core {

struct BoxData {
    glm::vec3 Center{0.0f};
    glm::vec3 Size{1.0f};
    static BoxData Read(const ConfigReader::Node& node);
};

struct SpawnPointData {
    glm::vec3 Position{0.0f};
    float Width = 2.0f;
    static SpawnPointData Read(const ConfigReader::Node& node);
};

/// A piece of scenery: drawn only, not walkable and not blocking.
struct PropData {
    std::string Kind;
    BoxData Box;
    static PropData Read(const ConfigReader::Node& node);
};

struct LocationData {
    std::string Name;
    int Id = 0;
    LocationType World = LocationType::City;
    std::vector<BoxData> Ground;     // walkable tops
    std::vector<BoxData> Walls;      // carved out of the walkable area
    std::vector<BoxData> Placeable;  // where the player may place units
    glm::vec3 StartAnchor{0.0f};
    glm::vec3 EndAnchor{0.0f};
    glm::vec3 CameraTarget{0.0f};
    std::vector<SpawnPointData> EnemySpawnPoints;
    BoxData FinishLine;
    BoxData ObstacleZone;
    std::vector<PropData> Props;
    static LocationData Read(const ConfigReader::Node& node);
};

/// Which locations make up each world of one catalogue, by name.
struct LocationCatalogueData {
    std::string Name;
    std::vector<std::string> BaseCityLocations;
    std::vector<std::string> WinterLocations;
    std::vector<std::string> JapanLocations;
    std::map<LocationType, std::string> LocationSprites;
};

/// Every location and both catalogues ("Main" and "Tutorial"), checked against each other.
struct LevelsData {
    std::vector<LocationData> Locations;
    std::map<std::string, LocationCatalogueData> Catalogues;

    const LocationData& Find(const std::string& name) const;
    /// Tells whether a prop kind can be drawn; empty: every kind can.
    using NameCheck = std::function<bool(std::string_view)>;
    static constexpr const char* LOCATION_FILES[] = {"city.json", "winter.json", "japan.json",
                                                     "tutorial.json"};
    static constexpr const char* CATALOGUES_FILE = "catalogues.json";

    /// Reads <assets>/levels/: the LOCATION_FILES, then the CATALOGUES_FILE.
    static LevelsData Load(
        const std::filesystem::path& assetsDirectory = ConfigReader::DefaultAssetsDirectory(),
        const NameCheck& isKnownPropKind = {});
    /// The same from files already parsed.
    static LevelsData Read(const std::vector<ConfigReader>& locationFiles,
                           const ConfigReader& catalogues, const NameCheck& isKnownPropKind = {});
};

}  // namespace Korvane::Core
