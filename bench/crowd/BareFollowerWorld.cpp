/*
 * Walks each agent along its own dtPathCorridor, with no agent reacting to another. The
 * constructor places a corridor at each start point and calls Retarget, which draws a waypoint,
 * finds a path and loads it into the corridor. Frame retargets walkers that have arrived, then
 * moves each one towards its next corner. _path is a scratch buffer shared by all walkers:
 * setCorridor copies the polygons out, so the next search may overwrite it.
 */
#include "bench/crowd/BareFollowerWorld.h"

#include <DetourNavMeshQuery.h>
#include <DetourPathCorridor.h>

#include <stdexcept>

#include "bench/crowd/CrowdScenario.h"
#include "engine/nav/NavGeometry.h"
#include "game/Scenes/BenchmarkScene.h"

namespace CrowdBench {

using namespace Engine;
using Korvane::BenchmarkScene;

namespace {
constexpr int MAX_PATH = 256;
constexpr int MAX_CORNERS = 4;
}  // namespace

BareFollowerWorld::BareFollowerWorld(int count, const Scenario& scenario)
    : _params(AgentParams(NavAvoidanceQuality::None)),
      _waypoints(WaypointPositions()),
      _rng(scenario.WaypointSeed()),
      _path(MAX_PATH) {
    NavGeometry ground;
    ground.AddGround(glm::vec3(0.0f), glm::vec3(BenchmarkScene::GROUND_HALF_SIZE, 0.0f,
                                                BenchmarkScene::GROUND_HALF_SIZE));
    _mesh.AddSurface(ground);
    _walkers.reserve(static_cast<std::size_t>(count));
    for (const glm::vec3& p : StartPositions(count, scenario)) {
        Walker& w = _walkers.emplace_back();
        w.corridor = std::make_unique<dtPathCorridor>();
        if (!w.corridor->init(MAX_PATH))
            throw std::runtime_error("BareFollowerWorld: no memory for a corridor");
        glm::vec3 on;
        const dtPolyRef ref = _mesh.FindNearestPoly(p, PLACEMENT_EXTENTS, &on);
        if (!ref) throw std::runtime_error("BareFollowerWorld: a start point is off the mesh");
        // Must come before Retarget, whose search starts from the corridor's first polygon and
        // position.
        w.corridor->reset(ref, &on.x);
        Retarget(w);
    }
}

// Defined here because the header only declares dtPathCorridor, and unique_ptr needs the full type
// to delete it.
BareFollowerWorld::~BareFollowerWorld() = default;

void BareFollowerWorld::Retarget(Walker& w) {
    glm::vec3 end;
    const dtPolyRef endRef = _mesh.FindNearestPoly(
        _waypoints[static_cast<std::size_t>(_rng.Next(static_cast<int>(_waypoints.size())))],
        PLACEMENT_EXTENTS, &end);
    int count = 0;
    _mesh.Query().findPath(w.corridor->getFirstPoly(), endRef, w.corridor->getPos(), &end.x,
                           &_mesh.Filter(), _path.data(), &count, MAX_PATH);
    if (count == 0) return;  // keeps walking to the old target
    // A path that ends on another polygon stops short of the waypoint. The end is then pulled back
    // onto the last polygon reached, so the walker can arrive there and draw again.
    if (_path[static_cast<std::size_t>(count) - 1] != endRef)
        _mesh.Query().closestPointOnPoly(_path[static_cast<std::size_t>(count) - 1], &end.x, &end.x,
                                         nullptr);
    w.corridor->setCorridor(&end.x, _path.data(), count);
    w.target = end;
}

void BareFollowerWorld::Frame() {
    // findCorners' first corner is the start point itself, pruned when close: ask for a few.
    float corners[3 * MAX_CORNERS];
    unsigned char flags[MAX_CORNERS];
    dtPolyRef cornerPolys[MAX_CORNERS];
    const float step = _params.speed * DT;
    for (Walker& w : _walkers) {
        const float* p = w.corridor->getPos();
        const glm::vec3 pos(p[0], p[1], p[2]);
        // Retarget swaps the path and target but not the position, so pos still holds below.
        if (glm::distance(pos, w.target) < ARRIVAL_RADIUS) Retarget(w);
        if (w.corridor->findCorners(corners, flags, cornerPolys, MAX_CORNERS, &_mesh.Query(),
                                    &_mesh.Filter()) == 0)
            continue;
        const glm::vec3 to = glm::vec3(corners[0], corners[1], corners[2]) - pos;
        const float distance = glm::length(to);
        // Already on the corner: the division below would be by almost zero.
        if (distance < 1e-4f) continue;
        // The step is cut at the corner. With a step of 0.1 and the corner 0.04 away the factor is
        // 1 and the walker lands on it; the rest of the step is not carried round the bend.
        const glm::vec3 next = pos + to * (std::min(step, distance) / distance);
        // Moves along the mesh surface and updates the corridor's leading polygons, so its
        // position stays on the mesh.
        w.corridor->movePosition(&next.x, &_mesh.Query(), &_mesh.Filter());
    }
}

void BareFollowerWorld::Snapshot(std::vector<AgentState>& out) const {
    out.resize(_walkers.size());
    for (std::size_t i = 0; i < _walkers.size(); ++i) {
        const float* p = _walkers[i].corridor->getPos();
        const glm::vec3& t = _walkers[i].target;
        out[i] = {{p[0], p[2]}, {t.x, t.z}, _params.radius, _params.speed, true};
    }
}

}  // namespace CrowdBench
