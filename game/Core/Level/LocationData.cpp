/*
 * Turns the level files into checked plain data. Load parses the files and hands them to Read,
 * which first collects the locations of every file and then resolves the two catalogues against
 * them by name, so the locations have to be complete before a catalogue is looked at. Problems are
 * reported on the node that holds the bad value, which points the author to the place to correct.
 */
#include "game/Core/Level/LocationData.h"

#include <cmath>
#include <map>

#include "engine/core/Errors.h"

namespace Korvane::Core {
namespace {

// World units, in the location's own frame. Bounds keep the navigation build finite: its tile
// count grows with the square of the ground's extent.
constexpr double MAX_COORDINATE = 1000.0;
// Also the upper limit for a spawn point's width.
constexpr double MAX_BOX_SIZE = 500.0;
// How far a spawn point may stand above or below the ground it is on.
constexpr float SPAWN_HEIGHT_TOLERANCE = 1.0f;

ConfigReader LoadLevelFile(const std::filesystem::path& assets, const std::string& name) {
    return ConfigReader::LoadAsset(std::filesystem::path("levels") / name, assets);
}

glm::vec3 ReadPoint(const ConfigReader::Node& node, std::string_view key) {
    return node.Vec3(key, Range::Between(-MAX_COORDINATE, MAX_COORDINATE));
}

// A box with a volume (`flat`: its height may be 0, as for an area on the ground).
BoxData ReadBox(const ConfigReader::Node& node, bool flat = false) {
    // Any other field is refused, which is why a prop, having a Kind as well, reads its box
    // itself.
    node.ExpectOnlyFields({"Center", "Size"});
    BoxData box{ReadPoint(node, "Center"), node.Vec3("Size", Range::Between(0.0, MAX_BOX_SIZE))};
    // The range above lets 0 through so that this loop can decide by axis. Index 1 is the height:
    // with flat set, a size of (10, 0, 4) passes and (10, 0, 0) fails.
    for (int i = 0; i < 3; ++i)
        if (box.Size[i] <= 0.0f && !(flat && i == 1))
            node.Child("Size").Fail("sizes must be greater than 0");
    return box;
}

std::vector<BoxData> ReadBoxes(const ConfigReader::Node& node, std::string_view key) {
    std::vector<BoxData> boxes;
    for (const auto& item : node.Array(key))
        boxes.push_back(ReadBox(item));
    return boxes;
}

// Boxes are given by their centre, so the walkable top is half the height above it. A box with
// centre y -0.5 and height 1 has its top at 0 and accepts points from y -1 to 1. Points exactly on
// the edge count as on the ground, and being over one box is enough.
bool IsOnGround(const glm::vec3& point, const std::vector<BoxData>& ground) {
    for (const BoxData& box : ground) {
        glm::vec3 half = box.Size * 0.5f;
        if (std::abs(point.x - box.Center.x) <= half.x &&
            std::abs(point.z - box.Center.z) <= half.z &&
            std::abs(point.y - (box.Center.y + half.y)) <= SPAWN_HEIGHT_TOLERANCE)
            return true;
    }
    return false;
}

}  // namespace

BoxData BoxData::Read(const ConfigReader::Node& node) {
    return ReadBox(node);
}

SpawnPointData SpawnPointData::Read(const ConfigReader::Node& node) {
    node.ExpectOnlyFields({"Position", "Width"});
    return {ReadPoint(node, "Position"), node.Float("Width", Range::Between(0.0, MAX_BOX_SIZE))};
}

PropData PropData::Read(const ConfigReader::Node& node) {
    node.ExpectOnlyFields({"Kind", "Center", "Size"});
    PropData prop;
    prop.Kind = node.String("Kind", false);
    // There is no flat case here, unlike the obstacle zone: a prop needs a height too.
    prop.Box =
        BoxData{ReadPoint(node, "Center"), node.Vec3("Size", Range::Above(0.0, MAX_BOX_SIZE))};
    return prop;
}

// Ground has to be read before the spawn points, since each of those is checked against it.
// Coordinates are all in the location's own frame, so the checks hold wherever the location is
// later placed.
LocationData LocationData::Read(const ConfigReader::Node& node) {
    node.ExpectOnlyFields({"Name", "Id", "World", "Ground", "Walls", "Placeable", "StartAnchor",
                           "EndAnchor", "CameraTarget", "EnemySpawnPoints", "FinishLine",
                           "ObstacleZone", "Props"});
    LocationData data;
    data.Name = node.String("Name", false);
    data.Id = node.Int("Id", Range::Between(0, 1000000));
    data.World = node.Enum<LocationType>("World", LOCATION_TYPE_NAMES);
    data.Ground = ReadBoxes(node, "Ground");
    if (data.Ground.empty()) node.Child("Ground").Fail("a location needs walkable ground");
    data.Walls = ReadBoxes(node, "Walls");
    data.Placeable = ReadBoxes(node, "Placeable");
    if (data.Placeable.empty()) node.Child("Placeable").Fail("a location needs placeable ground");
    data.StartAnchor = ReadPoint(node, "StartAnchor");
    data.EndAnchor = ReadPoint(node, "EndAnchor");
    data.CameraTarget = ReadPoint(node, "CameraTarget");
    auto spawnPoints = node.Array("EnemySpawnPoints");
    if (spawnPoints.empty()) node.Child("EnemySpawnPoints").Fail("a location needs spawn points");
    for (const auto& item : spawnPoints) {
        // Stored first and checked afterwards through back(); a failure abandons the whole
        // location, so no bad point is kept.
        data.EnemySpawnPoints.push_back(SpawnPointData::Read(item));
        // Enemies created off the mesh never walk, and the level never ends.
        if (!IsOnGround(data.EnemySpawnPoints.back().Position, data.Ground))
            item.Child("Position").Fail("is not on the walkable ground");
    }
    data.FinishLine = ReadBox(node.Child("FinishLine"));
    // The zone is an area on the ground and may have height 0, while the finish line must have a
    // volume.
    data.ObstacleZone = ReadBox(node.Child("ObstacleZone"), true);
    data.Props = node.ReadArray<PropData>("Props");
    return data;
}

// Names are unique after Read, so the first match is the only one. The reference points into
// Locations and becomes invalid if that vector grows or is destroyed.
const LocationData& LevelsData::Find(const std::string& name) const {
    for (const auto& location : Locations)
        if (location.Name == name) return location;
    throw Engine::DataError("levels: no location named " + name);
}

LevelsData LevelsData::Load(const std::filesystem::path& assets, const NameCheck& isKnownPropKind) {
    std::vector<ConfigReader> files;
    // The files are read in the order of LOCATION_FILES, so when two locations clash it is the
    // later one that gets reported.
    for (const char* file : LOCATION_FILES)
        files.push_back(LoadLevelFile(assets, file));
    return Read(files, LoadLevelFile(assets, CATALOGUES_FILE), isKnownPropKind);
}

// Names and ids must be unique across all the files together, not just within one, because
// levels.Locations and idsSeen span the whole loop.
LevelsData LevelsData::Read(const std::vector<ConfigReader>& locationFiles,
                            const ConfigReader& catalogues, const NameCheck& isKnownPropKind) {
    LevelsData levels;
    // Analytics report a level by its location's id, so two locations may not share one.
    std::map<int, std::string> idsSeen;  // id -> where it was first given
    for (const ConfigReader& reader : locationFiles) {
        reader.Root().ExpectOnlyFields({"Locations"});
        for (const auto& node : reader.Root().Array("Locations")) {
            LocationData location = LocationData::Read(node);
            // An empty check accepts every kind, which lets callers that draw nothing load the
            // data.
            if (isKnownPropKind) {
                // The nodes are fetched again only to place the error message. They come from the
                // same array as location.Props, so index i means the same prop in both.
                auto props = node.Array("Props");
                for (std::size_t i = 0; i < props.size(); ++i)
                    if (!isKnownPropKind(location.Props[i].Kind))
                        props[i].Child("Kind").Fail("unknown prop kind " + location.Props[i].Kind);
            }
            // Runs before the location is added, so it is never compared with itself.
            for (const auto& existing : levels.Locations)
                if (existing.Name == location.Name)
                    node.Child("Name").Fail("location " + location.Name + " is defined twice");
            // emplace leaves an existing entry alone, so on a duplicate the iterator gives the
            // place where the id was first used, and the message can name both.
            if (auto [it, isNew] =
                    idsSeen.emplace(location.Id, node.FileLabel() + ": " + node.Path());
                !isNew)
                node.Child("Id").Fail("duplicate location id " + std::to_string(location.Id) +
                                      " (also " + it->second + ")");
            // The location is moved from here, so every check that reads it has to stand above
            // this line.
            levels.Locations.push_back(std::move(location));
        }
    }
    catalogues.Root().ExpectOnlyFields({"Main", "Tutorial"});
    // The same names serve as the keys of Catalogues, so code looking up a catalogue must use
    // exactly these.
    for (const char* name : {"Main", "Tutorial"}) {
        ConfigReader::Node node = catalogues.Root().Child(name);
        node.ExpectOnlyFields(
            {"Name", "BaseCityLocations", "WinterLocations", "JapanLocations", "LocationSprites"});
        LocationCatalogueData catalogue;
        catalogue.Name = node.String("Name", false);
        // A world's list holds that world's locations only, else a level of one world is
        // played on another world's location.
        auto names = [&](const char* key, LocationType world) {
            std::vector<std::string> out;
            auto items = node.Array(key);
            if (items.empty()) node.Child(key).Fail("a world needs at least one location");
            for (const auto& item : items) {
                std::string listed = item.AsString(false);
                const LocationData* location = nullptr;
                // Compares with all locations from all files, so a catalogue may list one from any
                // file as long as its world fits. The pointer is used only within this pass, while
                // Locations no longer changes.
                for (const auto& l : levels.Locations)
                    if (l.Name == listed) location = &l;
                if (!location) item.Fail("no location named " + listed);
                if (location->World != world)
                    item.Fail(listed + " is a " + std::string(NameOf(location->World)) +
                              " location, not " + std::string(NameOf(world)));
                // Only the name is kept; the location itself is found again through Find.
                out.push_back(listed);
            }
            return out;
        };
        catalogue.BaseCityLocations = names("BaseCityLocations", LocationType::City);
        catalogue.WinterLocations = names("WinterLocations", LocationType::Winter);
        catalogue.JapanLocations = names("JapanLocations", LocationType::Japan);
        ConfigReader::Node sprites = node.Child("LocationSprites");
        sprites.ExpectOnlyFields({"City", "Winter", "Japan"});
        // Walks the shared name table, so each world gets a sprite. A new world would also have to
        // be added to the allowed fields above, or its entry would be refused.
        for (const auto& [worldName, world] : LOCATION_TYPE_NAMES)
            catalogue.LocationSprites[world] = sprites.String(worldName, false);
        levels.Catalogues.emplace(name, std::move(catalogue));
    }
    return levels;
}

}  // namespace Korvane::Core
