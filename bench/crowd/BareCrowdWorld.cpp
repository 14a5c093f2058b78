/*
 * Wanders a dtCrowd over one flat ground mesh. The constructor builds the mesh, then the crowd on
 * it, then adds agents, each with a first target from Pick. Frame retargets the agents that have
 * arrived and steps the crowd, and Snapshot copies the result out. _ids and _targets run in
 * parallel: index i is the same agent in both.
 */
#include "bench/crowd/BareCrowdWorld.h"

#include <DetourCrowd.h>
#include <DetourNavMesh.h>

#include <stdexcept>

#include "bench/crowd/CrowdScenario.h"
#include "engine/nav/DetourCrowdReference.h"
#include "engine/nav/NavGeometry.h"
#include "game/Scenes/BenchmarkScene.h"

namespace CrowdBench {

using namespace Engine;
using Korvane::BenchmarkScene;

namespace {

/// The widest agent the crowd is laid out for (the engine's default).
constexpr float MAX_AGENT_RADIUS = 1.0f;

}  // namespace

BareCrowdWorld::BareCrowdWorld(NavAvoidanceQuality quality, int count, const Scenario& scenario)
    : _params(AgentParams(quality)),
      _waypoints(WaypointPositions()),
      _rng(scenario.WaypointSeed()) {
    if (quality == NavAvoidanceQuality::None)
        throw std::invalid_argument("BareCrowdWorld: dtCrowd always steers");
    NavGeometry ground;
    ground.AddGround(glm::vec3(0.0f), glm::vec3(BenchmarkScene::GROUND_HALF_SIZE, 0.0f,
                                                BenchmarkScene::GROUND_HALF_SIZE));
    _mesh.AddSurface(ground);
    _crowd = dtAllocCrowd();
    if (!_crowd || !_crowd->init(count, MAX_AGENT_RADIUS, &_mesh.Detour()))
        throw std::runtime_error("BareCrowdWorld: dtCrowd could not be made");
    DetourCrowdReference::ConfigureAvoidance(*_crowd);
    dtCrowdAgentParams ap;
    DetourCrowdReference::FillParams(_params, ap);
    for (const glm::vec3& p : StartPositions(count, scenario)) {
        glm::vec3 on;
        _mesh.FindNearestPoly(p, PLACEMENT_EXTENTS, &on);
        _ids.push_back(_crowd->addAgent(&on.x, &ap));
        if (_ids.back() < 0)
            throw std::runtime_error("BareCrowdWorld: an agent could not be added");
        // One draw per agent in start order, so this loop decides which agent gets which waypoint.
        _targets.push_back(Pick());
        _crowd->requestMoveTarget(_ids.back(), _targets.back().ref, &_targets.back().pos.x);
    }
}

BareCrowdWorld::~BareCrowdWorld() {
    // The body runs before the members are destroyed, so the crowd goes while the mesh it was set
    // up on still exists.
    dtFreeCrowd(_crowd);
}

void BareCrowdWorld::Frame() {
    // The wandering characters' own check, then the crowd step.
    for (std::size_t i = 0; i < _ids.size(); ++i) {
        const float* p = _crowd->getAgent(_ids[i])->npos;
        // Arrival is judged on positions from the previous step, so a new target already steers
        // the update below.
        if (glm::distance(glm::vec3(p[0], p[1], p[2]), _targets[i].pos) < ARRIVAL_RADIUS) {
            _targets[i] = Pick();
            _crowd->requestMoveTarget(_ids[i], _targets[i].ref, &_targets[i].pos.x);
        }
    }
    _crowd->update(DT, nullptr);
}

void BareCrowdWorld::Snapshot(std::vector<AgentState>& out) const {
    out.resize(_ids.size());
    for (std::size_t i = 0; i < _ids.size(); ++i) {
        // World z lands in the second component, as AgentState is flat.
        const float* p = _crowd->getAgent(_ids[i])->npos;
        const glm::vec3& d = _targets[i].pos;
        out[i] = {{p[0], p[2]}, {d.x, d.z}, _params.radius, _params.speed, true};
    }
}

BareCrowdWorld::Target BareCrowdWorld::Pick() {
    Target t;
    // The target keeps the point found on the mesh, not the raw waypoint, so arrival is measured
    // to a place on the mesh.
    t.ref = _mesh.FindNearestPoly(
        _waypoints[static_cast<std::size_t>(_rng.Next(static_cast<int>(_waypoints.size())))],
        PLACEMENT_EXTENTS, &t.pos);
    return t;
}

}  // namespace CrowdBench
