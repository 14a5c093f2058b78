#pragma once
// What one world scatters over its locations: obstacle templates and how many to place.

#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/scene/Ref.h"
#include "game/Core/Config/ConfigReader.h"
#include "game/Core/Level/LocationType.h"

namespace Korvane {

class Obstacle;

struct ObstacleSpawnConfig {
    std::string Name;
    /// Templates, each with a box collider on its root (its size sets the scatter).
    std::vector<Engine::Ref<Obstacle>> Obstacles;
    /// Chance of the first obstacle; the n-th needs BaseChance ^ n. Below 1.
    float BaseChance = 0.0f;

    float GetSpawnChance(int n) const;
};

/// One obstacle template as authored: its look, its collision box and its root placement.
struct ObstacleTemplateData {
    std::string Name;
    std::string Look;
    glm::vec3 Size{1.0f};  // collision box, local units; the carve is half of it
    glm::vec3 Position{0.0f};
    float RotationY = 0.0f;  // degrees
    glm::vec3 Scale{1.0f};
    static ObstacleTemplateData Read(const Core::ConfigReader::Node& node);
};

/// obstacles.json: one entry per world.
struct ObstacleSpawnData {
    std::string Name;
    Core::LocationType World = Core::LocationType::City;
    float BaseChance = 0.0f;
    std::vector<ObstacleTemplateData> Obstacles;
    static ObstacleSpawnData Read(const Core::ConfigReader::Node& node);
    /// Every world exactly once, in file order.
    static std::vector<ObstacleSpawnData> ReadAll(const Core::ConfigReader::Node& root);
};

}  // namespace Korvane
