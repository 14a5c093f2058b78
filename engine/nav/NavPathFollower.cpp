#include "engine/nav/NavPathFollower.h"

#include <DetourNavMeshQuery.h>
#include <DetourPathCorridor.h>

#include <algorithm>
#include <new>

#include "engine/nav/NavMesh.h"
#include "engine/nav/NavWorkers.h"

namespace Engine {

namespace {
/// dtPathCorridor::findCorners' MIN_TARGET_DIST.
constexpr float PASSED_CORNER = 0.01f;
/// A corner this close to the line on to the next one bends the way by a hair: which side of it
/// findCorners' funnel takes changes from one position to the next.
constexpr float HAIR = 0.01f;
}  // namespace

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
    // Locals: `position` and `velocity` could alias the corner as far as the compiler knows.
    const glm::vec3 corner = _corner;
    glm::vec3 p = position;
    const glm::vec3 to = corner - p;
    const float dist = glm::length(to);
    glm::vec3 v(0.0f);
    if (dist > 1e-4f) {
        v = to * (speed / dist);
        p += to * (std::min(speed * dt, dist) / dist);
    }
    position = p;
    // dtPathCorridor::findCorners drops corners this close on the ground plane: the corner is
    // passed, and the next one is looked for from here.
    const float dx = corner.x - p.x, dz = corner.z - p.z;
    const bool reached = dx * dx + dz * dz <= PASSED_CORNER * PASSED_CORNER;
    if (reached && _cornerIsEnd) {
        _moving = false;
        velocity = glm::vec3(0.0f);
        return Step::Arrived;
    }
    velocity = v;
    // Cutting a corner by that much can leave the corridor where the polygons meet, and the path
    // then turns back to the corner: the step after a corner looks for corners once more, and
    // so does every step towards a corner that bends the way by a hair.
    const bool look = reached || _cornerPassed || _bendsByAHair;
    _cornerPassed = reached;
    if (look || --_refreshIn <= 0) {
        _refreshIn = std::max(1, refreshEvery);
        return look ? Step::Corner : Step::Refresh;
    }
    return Step::Walking;
}

bool NavPathFollower::Settle(const NavMesh& mesh, NavWorkerContext& worker, glm::vec3& position) {
    if (worker.mover.Move(*_corridor, &position.x, mesh.Detour(), *worker.query, mesh.Filter()) ==
        NavCorridorMover::Outcome::Failed)
        return false;
    const float* p = _corridor->getPos();
    position = glm::vec3(p[0], p[1], p[2]);
    return true;
}

NavPathFollower::Refresh NavPathFollower::Update(const NavMesh& mesh, NavWorkerContext& worker,
                                                 int refreshEvery, bool findCorner,
                                                 glm::vec3& position, glm::vec3& velocity) {
    dtNavMeshQuery& q = *worker.query;
    const dtQueryFilter& filter = mesh.Filter();
    _refreshIn = std::max(1, refreshEvery);
    if (!Settle(mesh, worker, position)) {
        _moving = false;
        velocity = glm::vec3(0.0f);
        return Refresh::LostGround;
    }
    const float* p = _corridor->getPos();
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
    const int corners = _corridor->findCorners(verts, flags, polys, 3, &q, &filter);
    if (corners == 0) {
        _moving = false;
        velocity = glm::vec3(0.0f);
        return result == Refresh::Walking ? Refresh::Stopped : result;
    }
    _corner = glm::vec3(verts[0], verts[1], verts[2]);
    _cornerIsEnd = (flags[0] & DT_STRAIGHTPATH_END) != 0;
    _bendsByAHair = false;
    if (corners >= 2 && !_cornerIsEnd) {
        const glm::vec2 first(verts[0] - p[0], verts[2] - p[2]),
            next(verts[3] - p[0], verts[5] - p[2]);
        const float cross = first.x * next.y - first.y * next.x;
        _bendsByAHair = cross * cross <= HAIR * HAIR * glm::dot(next, next);
    }
    return result;
}

}  // namespace Engine
