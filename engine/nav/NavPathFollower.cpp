#include "engine/nav/NavPathFollower.h"

#include <DetourNavMeshQuery.h>
#include <DetourPathCorridor.h>

#include <algorithm>
#include <new>

#include "engine/nav/NavMesh.h"
#include "engine/nav/NavWorkers.h"

namespace Engine {

NavPathFollower::NavPathFollower(std::size_t owner, dtPolyRef ref, const glm::vec3& position,
                                 int maxPath)
    : _owner(owner),
      _corridor(std::make_unique<dtPathCorridor>()),
      // Spread the refreshes of agents made together over the following steps.
      _refreshIn(1 + static_cast<int>(owner % 8)) {
    if (!_corridor->init(std::max(16, maxPath))) throw std::bad_alloc();
    _corridor->reset(ref, &position.x);
}

NavPathFollower::~NavPathFollower() = default;

NavPathFollower::Step NavPathFollower::Advance(float dt, float speed, int refreshEvery,
                                               glm::vec3& position, glm::vec3& velocity) {
    const glm::vec3 to = _corner - position;
    const float dist = glm::length(to);
    const float step = speed * dt;
    const bool reached = dist <= step;
    velocity = dist > 1e-5f ? to * (speed / dist) : glm::vec3(0.0f);
    position = reached ? _corner : position + to * (step / dist);
    if (reached && _cornerIsEnd) {
        _moving = false;
        velocity = glm::vec3(0.0f);
        return Step::Arrived;
    }
    if (reached || --_refreshIn <= 0) {
        _refreshIn = std::max(1, refreshEvery);
        return reached ? Step::Corner : Step::Refresh;
    }
    return Step::Walking;
}

NavPathFollower::Refresh NavPathFollower::Update(const NavMesh& mesh, NavWorkerContext& worker,
                                                 int refreshEvery, bool findCorner,
                                                 glm::vec3& position, glm::vec3& velocity) {
    dtNavMeshQuery& q = *worker.query;
    const dtQueryFilter& filter = mesh.Filter();
    _refreshIn = std::max(1, refreshEvery);
    if (worker.mover.Move(*_corridor, &position.x, mesh.Detour(), q, filter) ==
        NavCorridorMover::Outcome::Failed) {
        _moving = false;
        velocity = glm::vec3(0.0f);
        return Refresh::LostGround;
    }
    const float* p = _corridor->getPos();
    position = glm::vec3(p[0], p[1], p[2]);
    if (!findCorner && _moving) return Refresh::Walking;
    Refresh result = Refresh::Walking;
    if (!_corridor->isValid(8, &q, &filter)) {
        _corridor->trimInvalidPath(_corridor->getFirstPoly(), p, &q, &filter);
        result = Refresh::PathBroken;
    }
    if (!_moving) return result == Refresh::Walking ? Refresh::Stopped : result;
    // Three corners: standing exactly on one, the corridor prunes it with the start point.
    float verts[9];
    unsigned char flags[3];
    dtPolyRef polys[3];
    if (_corridor->findCorners(verts, flags, polys, 3, &q, &filter) == 0) {
        _moving = false;
        velocity = glm::vec3(0.0f);
        return result == Refresh::Walking ? Refresh::Stopped : result;
    }
    _corner = glm::vec3(verts[0], verts[1], verts[2]);
    _cornerIsEnd = (flags[0] & DT_STRAIGHTPATH_END) != 0;
    return result;
}

}  // namespace Engine
