#pragma once
// The scenario every world of the benchmark runs: wandering characters on the benchmark scene's
// flat ground, walking between random points of its 8 x 8 grid of waypoints.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/nav/NavAgentParams.h"

namespace CrowdBench {

/// The game's fixed step at 120 frames per second.
constexpr float DT = 1.0f / 120.0f;
/// Seed of the start points; the characters' choice of waypoints has seeds of its own.
constexpr std::uint32_t START_SEED = 11;
constexpr std::uint32_t WAYPOINT_SEED = 7;

/// Which draw of start points and waypoint choices a run walks. Variant 0 is the fixed scenario
/// the published figures come from; the others show whether a change holds beyond it, since a
/// rare jam of two agents moves with every draw.
struct Scenario {
    std::uint32_t variant = 0;
    std::uint32_t StartSeed() const { return START_SEED + 1000u * variant; }
    std::uint32_t WaypointSeed() const { return WAYPOINT_SEED + 1000u * variant; }
};
/// How far from a point the bare worlds look for the mesh under it (the engine's default).
constexpr glm::vec3 PLACEMENT_EXTENTS{2.0f, 4.0f, 2.0f};
/// How near a waypoint a character has reached it (StickmanMovement's distance).
constexpr float ARRIVAL_RADIUS = 1.0f;

/// `count` start points spread uniformly over the ground, 2 units in from its edges.
std::vector<glm::vec3> StartPositions(int count, const Scenario& scenario);
/// The scene's waypoints, in the scene's order.
std::vector<glm::vec3> WaypointPositions();
/// The parameters every character runs with (the scene's template's).
Engine::NavAgentParams AgentParams(Engine::NavAvoidanceQuality quality);

const char* QualityName(Engine::NavAvoidanceQuality quality);
std::optional<Engine::NavAvoidanceQuality> QualityFromName(std::string_view name);

}  // namespace CrowdBench
