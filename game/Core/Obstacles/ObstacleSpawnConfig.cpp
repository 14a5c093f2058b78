/*
 * Reads the obstacle settings of each world and computes the chance of a further obstacle. ReadAll
 * reads the worlds, each world reads its templates, and the checks that span worlds come last, on
 * the complete list. Limits are enforced while reading, so the data returned already keeps them.
 */
#include "game/Core/Obstacles/ObstacleSpawnConfig.h"

#include <cmath>
#include <set>

namespace Korvane {
namespace {

// Takes exactly three numbers, in the order x, y, z, with the same range for each.
glm::vec3 ReadObstacleVec3(const Core::ConfigReader::Node& node, Core::Range range = {}) {
    auto items = node.AsArray(3);
    return {items[0].AsFloat(range), items[1].AsFloat(range), items[2].AsFloat(range)};
}

}  // namespace

// Falls with each step: a BaseChance of 0.5 gives 1 for n = 0, 0.5 for 1 and 0.25 for 2. For n = 0
// the result is 1 even when BaseChance is 0.
float ObstacleSpawnConfig::GetSpawnChance(int n) const {
    return std::pow(BaseChance, static_cast<float>(n));
}

ObstacleTemplateData ObstacleTemplateData::Read(const Core::ConfigReader::Node& node) {
    node.ExpectOnlyFields({"Name", "Look", "Size", "Position", "RotationY", "Scale"});
    ObstacleTemplateData data;
    data.Name = node.String("Name", false);
    data.Look = node.String("Look", false);
    // Local units: an obstacle stands on a road a dozen units wide.
    data.Size = ReadObstacleVec3(node.Child("Size"), Core::Range::Above(0.0, 50.0));
    // Position, RotationY and Scale may be left out; Position and Scale then keep the defaults of
    // the struct.
    if (node.Has("Position"))
        data.Position = ReadObstacleVec3(node.Child("Position"), Core::Range::Between(-50.0, 50.0));
    data.RotationY = node.FloatOr("RotationY", 0.0f, Core::Range::Between(-360.0, 360.0));
    if (node.Has("Scale"))
        data.Scale = ReadObstacleVec3(node.Child("Scale"), Core::Range::Above(0.0, 10.0));
    return data;
}

ObstacleSpawnData ObstacleSpawnData::Read(const Core::ConfigReader::Node& node) {
    node.ExpectOnlyFields({"Name", "World", "BaseChance", "Obstacles"});
    ObstacleSpawnData data;
    data.Name = node.String("Name", false);
    data.World = node.Enum<Core::LocationType>("World", Core::LOCATION_TYPE_NAMES);
    data.BaseChance = node.Float("BaseChance", Core::Range::NonNegative());
    // At 1 or more every draw would place another obstacle, for ever.
    if (!(data.BaseChance < 1.0f)) node.Child("BaseChance").Fail("must be below 1");
    data.Obstacles = node.ReadArray<ObstacleTemplateData>("Obstacles");
    // An empty list is accepted only with a BaseChance of 0, where nothing has to be chosen from
    // it.
    if (data.Obstacles.empty() && data.BaseChance > 0.0f)
        node.Child("Obstacles").Fail("a positive BaseChance needs at least one obstacle");
    return data;
}

std::vector<ObstacleSpawnData> ObstacleSpawnData::ReadAll(const Core::ConfigReader::Node& root) {
    root.ExpectOnlyFields({"Worlds"});
    std::vector<ObstacleSpawnData> all = root.ReadArray<ObstacleSpawnData>("Worlds");
    std::set<Core::LocationType> seen;
    // Declared outside the loop, so obstacle names must be unique across all worlds, not just
    // within one.
    std::set<std::string> names;
    for (const auto& world : all) {
        if (!seen.insert(world.World).second) root.Child("Worlds").Fail("a world is listed twice");
        for (const auto& obstacle : world.Obstacles)
            if (!names.insert(obstacle.Name).second)
                root.Child("Worlds").Fail("obstacle " + obstacle.Name + " is defined twice");
    }
    // Repeats were refused above, so equal counts mean that every world is present: three distinct
    // entries for three worlds.
    if (seen.size() != Core::LOCATION_TYPE_NAMES.size())
        root.Child("Worlds").Fail("every world needs an entry");
    return all;
}

}  // namespace Korvane
