#include "game/Core/Level/LocationData.h"

#include <fstream>
#include <sstream>

#include "engine/core/Errors.h"

namespace Korvane::Core {
namespace {

glm::vec3 ReadVec3(const ConfigReader::Node& node) {
    auto items = node.AsArray(3);
    return {items[0].AsFloat(), items[1].AsFloat(), items[2].AsFloat()};
}

ConfigReader LoadLevelFile(const std::filesystem::path& assets, const std::string& name) {
    std::filesystem::path path = assets / "levels" / name;
    std::ifstream in(path);
    if (!in) throw Engine::DataError("levels/" + name + ": cannot open " + path.string());
    std::stringstream text;
    text << in.rdbuf();
    return ConfigReader::FromText(text.str(), "levels/" + name);
}

}  // namespace

BoxData BoxData::Read(const ConfigReader::Node& node) {
    node.ExpectOnlyFields({"Center", "Size"});
    BoxData box{ReadVec3(node.Child("Center")), ReadVec3(node.Child("Size"))};
    for (int i = 0; i < 3; ++i)
        if (box.Size[i] < 0.0f) node.Child("Size").Fail("sizes must not be negative");
    return box;
}

SpawnPointData SpawnPointData::Read(const ConfigReader::Node& node) {
    node.ExpectOnlyFields({"Position", "Width"});
    return {ReadVec3(node.Child("Position")), node.Float("Width", Range::NonNegative())};
}

PropData PropData::Read(const ConfigReader::Node& node) {
    node.ExpectOnlyFields({"Kind", "Center", "Size"});
    return {node.String("Kind", false),
            BoxData{ReadVec3(node.Child("Center")), ReadVec3(node.Child("Size"))}};
}

LocationData LocationData::Read(const ConfigReader::Node& node) {
    node.ExpectOnlyFields({"Name", "Id", "World", "Ground", "Walls", "Placeable", "StartAnchor",
                           "EndAnchor", "CameraTarget", "EnemySpawnPoints", "FinishLine",
                           "ObstacleZone", "Props"});
    LocationData data;
    data.Name = node.String("Name", false);
    data.Id = node.Int("Id", Range::NonNegative());
    data.World = node.Enum<LocationType>("World", LOCATION_TYPE_NAMES);
    data.Ground = node.ReadArray<BoxData>("Ground");
    if (data.Ground.empty()) node.Child("Ground").Fail("a location needs walkable ground");
    data.Walls = node.ReadArray<BoxData>("Walls");
    data.Placeable = node.ReadArray<BoxData>("Placeable");
    if (data.Placeable.empty()) node.Child("Placeable").Fail("a location needs placeable ground");
    data.StartAnchor = ReadVec3(node.Child("StartAnchor"));
    data.EndAnchor = ReadVec3(node.Child("EndAnchor"));
    data.CameraTarget = ReadVec3(node.Child("CameraTarget"));
    data.EnemySpawnPoints = node.ReadArray<SpawnPointData>("EnemySpawnPoints");
    if (data.EnemySpawnPoints.empty())
        node.Child("EnemySpawnPoints").Fail("a location needs spawn points");
    data.FinishLine = node.Read<BoxData>("FinishLine");
    data.ObstacleZone = node.Read<BoxData>("ObstacleZone");
    data.Props = node.ReadArray<PropData>("Props");
    return data;
}

const LocationData& LevelsData::Find(const std::string& name) const {
    for (const auto& location : Locations)
        if (location.Name == name) return location;
    throw Engine::DataError("levels: no location named " + name);
}

LevelsData LevelsData::Load(const std::filesystem::path& assets) {
    LevelsData levels;
    for (const char* file : {"city.json", "winter.json", "japan.json", "tutorial.json"}) {
        ConfigReader reader = LoadLevelFile(assets, file);
        for (auto& location : reader.Root().ReadArray<LocationData>("Locations")) {
            for (const auto& existing : levels.Locations)
                if (existing.Name == location.Name)
                    throw Engine::DataError(std::string("levels/") + file + ": location " +
                                            location.Name + " is defined twice");
            levels.Locations.push_back(std::move(location));
        }
    }
    ConfigReader catalogues = LoadLevelFile(assets, "catalogues.json");
    for (const char* name : {"Main", "Tutorial"}) {
        ConfigReader::Node node = catalogues.Root().Child(name);
        LocationCatalogueData catalogue;
        catalogue.Name = node.String("Name", false);
        auto names = [&](const char* key) {
            std::vector<std::string> out;
            auto items = node.Array(key);
            if (items.empty()) node.Child(key).Fail("a world needs at least one location");
            for (const auto& item : items) {
                std::string location = item.AsString(false);
                bool known = false;
                for (const auto& l : levels.Locations)
                    known |= l.Name == location;
                if (!known) item.Fail("no location named " + location);
                out.push_back(location);
            }
            return out;
        };
        catalogue.BaseCityLocations = names("BaseCityLocations");
        catalogue.WinterLocations = names("WinterLocations");
        catalogue.JapanLocations = names("JapanLocations");
        ConfigReader::Node sprites = node.Child("LocationSprites");
        for (const auto& [worldName, world] : LOCATION_TYPE_NAMES)
            catalogue.LocationSprites[world] = sprites.String(worldName, false);
        levels.Catalogues.emplace(name, std::move(catalogue));
    }
    return levels;
}

}  // namespace Korvane::Core
