/*
 * Supplies what the benchmark's worlds have in common: start points, waypoints, agent parameters
 * and the names of the quality levels. Positions come from BenchmarkScene's constants, and start
 * points also from the scenario's seed. Nothing is kept between calls, so repeating a call with
 * the same arguments gives the same points.
 */
#include "bench/crowd/CrowdScenario.h"

#include <random>

#include "game/Scenes/BenchmarkScene.h"

namespace CrowdBench {

using Engine::NavAvoidanceQuality;
using Korvane::BenchmarkScene;

std::vector<glm::vec3> StartPositions(int count, const Scenario& scenario) {
    std::mt19937 rng(scenario.StartSeed());
    std::uniform_real_distribution<float> d(-BenchmarkScene::GROUND_HALF_SIZE + 2.0f,
                                            BenchmarkScene::GROUND_HALF_SIZE - 2.0f);
    std::vector<glm::vec3> out;
    out.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        // Drawn in a statement of its own because C++ leaves the evaluation order of function
        // arguments open. Two draws inside one call could swap x and z between compilers.
        const float x = d(rng);
        out.emplace_back(x, 0.0f, d(rng));
    }
    return out;
}

std::vector<glm::vec3> WaypointPositions() {
    // The same grid BenchmarkScene::CreateWaypoints lays out.
    std::vector<glm::vec3> out;
    const float half = BenchmarkScene::GROUND_HALF_SIZE;
    // Eight points have seven gaps. A half size of 41, for example, would give a step of 2 * 35 /
    // 7 = 10 and points from -35 to 35.
    const float step = 2.0f * (half - 6.0f) / 7.0f;
    for (int row = 0; row < 8; ++row)
        for (int col = 0; col < 8; ++col)
            out.emplace_back(-half + 6.0f + step * static_cast<float>(col), 0.0f,
                             -half + 6.0f + step * static_cast<float>(row));
    return out;
}

Engine::NavAgentParams AgentParams(NavAvoidanceQuality quality) {
    Engine::NavAgentParams params;
    params.radius = BenchmarkScene::AGENT_RADIUS;
    params.speed = BenchmarkScene::AGENT_SPEED;
    params.quality = quality;
    return params;
}

namespace {
// Both lookups below read this table, so a new level needs just one entry.
constexpr struct {
    const char* name;
    NavAvoidanceQuality quality;
} QUALITY_NAMES[] = {{"none", NavAvoidanceQuality::None},
                     {"low", NavAvoidanceQuality::Low},
                     {"medium", NavAvoidanceQuality::Medium},
                     {"high", NavAvoidanceQuality::High}};
}  // namespace

const char* QualityName(NavAvoidanceQuality quality) {
    for (const auto& q : QUALITY_NAMES)
        if (q.quality == quality) return q.name;
    return "?";
}

// The match is exact, including case; an unlisted name gives nullopt.
std::optional<NavAvoidanceQuality> QualityFromName(std::string_view name) {
    for (const auto& q : QUALITY_NAMES)
        if (name == q.name) return q.quality;
    return std::nullopt;
}

}  // namespace CrowdBench
