#pragma once
// The scenario's agents driven by a bare dtCrowd loop: the reference our crowd is judged by.
// Same mesh (built the same way), start points, waypoints, arrival radius and agent parameters;
// the dtCrowd steering flags and avoidance settings are the ones the engine used with dtCrowd,
// kept here so the reference stays fixed while the engine's crowd changes.

#include <vector>

#include <glm/glm.hpp>

#include "bench/crowd/CrowdScenario.h"
#include "bench/crowd/CrowdWorld.h"
#include "engine/core/Random.h"
#include "engine/nav/NavAgentParams.h"
#include "engine/nav/NavMesh.h"

class dtCrowd;

namespace CrowdBench {

class BareCrowdWorld final : public CrowdWorld {
public:
    /// Low, Medium or High (dtCrowd has no crowd without steering).
    BareCrowdWorld(Engine::NavAvoidanceQuality quality, int count, const Scenario& scenario);
    ~BareCrowdWorld() override;
    BareCrowdWorld(const BareCrowdWorld&) = delete;
    BareCrowdWorld& operator=(const BareCrowdWorld&) = delete;

    void Frame() override;
    void Snapshot(std::vector<AgentState>& out) const override;

private:
    struct Target {
        unsigned int ref = 0;
        glm::vec3 pos{0.0f};
    };
    Target Pick();

    Engine::NavMesh _mesh;
    dtCrowd* _crowd = nullptr;
    Engine::NavAgentParams _params;
    std::vector<glm::vec3> _waypoints;
    /// Draws like the characters' Random::Range, from the same seed: the same first legs.
    Engine::SeededRandom _rng;
    std::vector<int> _ids;
    std::vector<Target> _targets;
};

}  // namespace CrowdBench
