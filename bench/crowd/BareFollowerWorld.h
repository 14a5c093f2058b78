#pragma once
// The reference for agents without crowd steering: each walks its own dtPathCorridor, the plain
// Detour loop one would write by hand (find the path, then every frame the next corner of the
// string-pulled corridor and a move along the mesh towards it). Same mesh, start points,
// waypoints, arrival radius and speed as the other worlds.

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "bench/crowd/CrowdScenario.h"
#include "bench/crowd/CrowdWorld.h"
#include "engine/core/Random.h"
#include "engine/nav/NavAgentParams.h"
#include "engine/nav/NavMesh.h"

class dtPathCorridor;

namespace CrowdBench {

class BareFollowerWorld final : public CrowdWorld {
public:
    BareFollowerWorld(int count, const Scenario& scenario);
    ~BareFollowerWorld() override;
    BareFollowerWorld(const BareFollowerWorld&) = delete;
    BareFollowerWorld& operator=(const BareFollowerWorld&) = delete;

    void Frame() override;
    void Snapshot(std::vector<AgentState>& out) const override;

private:
    struct Walker {
        std::unique_ptr<dtPathCorridor> corridor;
        glm::vec3 target{0.0f};
    };
    void Retarget(Walker& walker);

    Engine::NavMesh _mesh;
    Engine::NavAgentParams _params;
    std::vector<glm::vec3> _waypoints;
    /// Draws like the characters' Random::Range, from the same seed: the same first legs.
    Engine::SeededRandom _rng;
    std::vector<Walker> _walkers;
    std::vector<unsigned int> _path;
};

}  // namespace CrowdBench
