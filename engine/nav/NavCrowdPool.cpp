/*
 * Steps the crowd on per-slot arrays, where a slot's `use` value decides whether it takes part in
 * a step and whether it is steered or held. Update first settles agents on changed ground and
 * improves one corridor, then snapshots positions for the neighbour grid. After that it plans,
 * pushes overlapping agents apart and moves the corridors. Planning and pushing write the `next`
 * arrays, which are swapped in after each pass, so every slot must be written in every pass. Slots
 * are recycled through a free list, and the owners of walks needing a path are gathered last.
 */
#include "engine/nav/NavCrowdPool.h"

#include <DetourLocalBoundary.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourPathCorridor.h>

#include <algorithm>
#include <cstring>
#include <new>

#include "engine/nav/NavMesh.h"
#include "engine/nav/NavOrcaSolver.h"
#include "engine/nav/NavSteering.h"

namespace Engine {

namespace {

constexpr int COLLISION_ITERATIONS = 4;
constexpr float TOPOLOGY_SECONDS = 0.5f;

glm::vec2 Flat(const glm::vec3& v) {
    return {v.x, v.z};
}

// Both results are non-zero, so this is only for agents known to be on the mesh; the callers test
// that first.
std::uint8_t UseOnMesh(const NavAgentParams& params) {
    return params.held ? NavCrowdAgents::HELD : NavCrowdAgents::STEERED;
}

}  // namespace

NavCrowdPool::NavCrowdPool(const NavMesh& mesh, NavWorkers& workers, int initialCapacity)
    : _mesh(mesh), _workers(workers), _steering(_a, _grid, mesh.Filter()) {
    // At least 8 slots, so doubling in Add really grows and the modulo in OptimizeTopology never
    // divides by zero.
    Grow(std::max(8, initialCapacity));
}

NavCrowdPool::~NavCrowdPool() = default;

// Reallocates the arrays, so references into them do not survive a call; the slots themselves stay
// put behind their pointers.
void NavCrowdPool::Grow(int capacity) {
    const std::size_t from = _a.slots.size(), to = static_cast<std::size_t>(capacity);
    for (std::size_t i = from; i < to; ++i) {
        _a.slots.push_back(std::make_unique<NavCrowdSlot>());
        if (!_a.slots.back()->corridor.init(NavWorkers::CORRIDOR_POLYS)) throw std::bad_alloc();
    }
    // Pushed in descending order because Add takes from the back: growing from 8 to 16 pushes 15
    // down to 8, and slot 8 is handed out first.
    for (std::size_t i = to; i-- > from;)
        _free.push_back(static_cast<int>(i));
    _a.use.resize(to, 0);
    _a.pos.resize(to);
    _a.vel.resize(to);
    _a.nextPos.resize(to);
    _a.nextVel.resize(to);
    _a.dvel.resize(to);
    _a.flat.resize(to);
    _a.seen.resize(to);
    _a.radius.resize(to);
    _a.height.resize(to);
    _a.neighbours.resize(to * NavCrowdAgents::MAX_NEIGHBOURS);
    _a.neighbourCount.resize(to, 0);
    _a.pushed.resize(to, 0);
    _a.nextPushed.resize(to, 0);
    _a.jams.Resize(to);  // jam breaker
}

int NavCrowdPool::Add(dtPolyRef ref, const glm::vec3& position, const NavAgentParams& params,
                      std::uint32_t owner) {
    if (_free.empty()) Grow(Capacity() * 2);
    const int slot = _free.back();
    _free.pop_back();
    const std::size_t i = static_cast<std::size_t>(slot);
    NavCrowdSlot& s = *_a.slots[i];
    s.active = true;
    // With `ref` 0 the agent is active but takes no part in the steps until CheckGround finds
    // ground under it.
    s.onMesh = ref != 0;
    s.hasTarget = false;
    s.partial = false;
    s.replan = s.replanAsked = false;
    s.fresh = true;
    s.owner = owner;
    s.params = params;
    s.targetRef = 0;
    s.corridor.reset(ref, &position.x);
    s.boundary.reset();
    s.cornerCount = 0;
    s.cornersCurrent = false;
    // Far enough in the past that the agent is due for a shorter corridor as soon as it has a
    // target.
    s.topologyTime = -1e9;
    s.stall = {};
    _a.use[i] = s.onMesh ? UseOnMesh(params) : 0;
    _a.pos[i] = position;
    _a.vel[i] = _a.dvel[i] = glm::vec3(0.0f);
    _a.radius[i] = params.radius;
    _a.height[i] = params.height;
    _a.neighbourCount[i] = 0;
    _a.jams.Reset(i, Flat(position));  // jam breaker
    ++_active;
    return slot;
}

void NavCrowdPool::Remove(int slot) {
    NavCrowdSlot& s = *_a.slots[static_cast<std::size_t>(slot)];
    // A second removal must stop here, or the slot would be listed as free twice and given to two
    // agents.
    if (!s.active) return;
    s.active = s.onMesh = s.hasTarget = false;
    _a.use[static_cast<std::size_t>(slot)] = 0;
    _free.push_back(slot);
    --_active;
}

void NavCrowdPool::SetParams(int slot, const NavAgentParams& params) {
    const std::size_t i = static_cast<std::size_t>(slot);
    _a.slots[i]->params = params;
    // An agent off the mesh stays at 0; CheckGround applies its `held` setting once it finds
    // ground.
    if (_a.use[i]) _a.use[i] = UseOnMesh(params);
    if (params.held) _a.vel[i] = glm::vec3(0.0f);  // seen by its neighbours as standing
    _a.radius[i] = params.radius;
    _a.height[i] = params.height;
}

bool NavCrowdPool::OnMesh(int slot) const {
    return _a.slots[static_cast<std::size_t>(slot)]->onMesh;
}

dtPathCorridor& NavCrowdPool::Corridor(int slot) {
    NavCrowdSlot& s = *_a.slots[static_cast<std::size_t>(slot)];
    s.cornersCurrent = false;  // the caller may change it
    return s.corridor;
}

// Leaves the corridor alone, so the caller sets the path first. Clearing `replanAsked` lets a new
// partial path ask for its own re-plan.
void NavCrowdPool::SetTarget(int slot, dtPolyRef targetRef, bool partial) {
    NavCrowdSlot& s = *_a.slots[static_cast<std::size_t>(slot)];
    s.hasTarget = true;
    s.partial = partial;
    s.replanAsked = false;
    s.targetRef = targetRef;
    s.boundary.reset();
    s.fresh = true;
    s.cornersCurrent = false;
}

void NavCrowdPool::ResetTarget(int slot) {
    NavCrowdSlot& s = *_a.slots[static_cast<std::size_t>(slot)];
    s.hasTarget = false;
    s.partial = false;
    s.targetRef = 0;
    s.cornersCurrent = false;
    // Only the desired velocity is cleared; the current one stays, so the agent does not halt
    // abruptly.
    _a.dvel[static_cast<std::size_t>(slot)] = glm::vec3(0.0f);
}

template <typename Fn>
void NavCrowdPool::ForEachAgent(Fn&& fn) {
    // Visits free slots too, so each callback has to check `use` itself.
    _workers.ForEach(_a.slots.size(), fn);
}

void NavCrowdPool::CheckGround() {
    // Rebuilt tiles renumber their polygons: stand every agent on the ground there now.
    const dtNavMesh& nav = _mesh.Detour();
    for (std::size_t i = 0; i < _a.slots.size(); ++i) {
        NavCrowdSlot& s = *_a.slots[i];
        s.cornersCurrent = false;  // the polygons along the corridor may have changed
        if (!s.active) continue;
        // Only the polygon underfoot is tested; an agent whose own polygon survived keeps its
        // corridor even if later polygons changed.
        if (s.onMesh && nav.isValidPolyRef(s.corridor.getFirstPoly())) continue;
        const float r = s.params.radius;
        glm::vec3 nearest;
        // The search grows with the agent: a radius of 0.5 gives extents of 1.0, 0.75 and 1.0.
        const dtPolyRef ref =
            _mesh.FindNearestPoly(_a.pos[i], {r * 2.0f, r * 1.5f, r * 2.0f}, &nearest);
        s.boundary.reset();
        s.fresh = true;
        // The agent stays active and keeps its target, so a later mesh change tries again and can
        // resume the walk.
        if (!ref) {
            s.onMesh = false;
            _a.use[i] = 0;
            _a.vel[i] = glm::vec3(0.0f);
            continue;
        }
        s.onMesh = true;
        _a.use[i] = UseOnMesh(s.params);
        // This cuts the corridor down to one polygon and loses the path, hence the re-plan below
        // for an agent with a target.
        s.corridor.reset(ref, &nearest.x);
        _a.pos[i] = nearest;
        if (s.hasTarget) s.replan = true;
    }
}

void NavCrowdPool::OptimizeTopology() {
    // As dtCrowd: at most one agent a step, and none more often than every half second.
    const std::size_t n = _a.slots.size();
    const double now = _time;
    // Looks at no more than 64 slots a step and resumes at the cursor: with 128 slots and nobody
    // due, a full round takes two steps.
    for (std::size_t k = 0; k < std::min<std::size_t>(n, 64); ++k) {
        const std::size_t i = _topologyCursor;
        _topologyCursor = (_topologyCursor + 1) % n;
        NavCrowdSlot& s = *_a.slots[i];
        if (!_a.use[i] || !s.hasTarget || now - s.topologyTime < TOPOLOGY_SECONDS) continue;
        s.topologyTime = now;
        // Uses the mesh's shared query, so it runs on the calling thread before the parallel
        // phases, which use one query per worker context.
        s.corridor.optimizePathTopology(&_mesh.Query(), &_mesh.Filter());
        s.fresh = true;
        s.cornersCurrent = false;
        return;
    }
}

void NavCrowdPool::MoveOnMesh(std::size_t i, NavWorkerContext& w) {
    NavCrowdSlot& s = *_a.slots[i];
    s.fresh = false;
    // Copied by value, since the move changes the position inside the corridor.
    const glm::vec3 before(s.corridor.getPos()[0], s.corridor.getPos()[1], s.corridor.getPos()[2]);
    const NavCorridorMover::Outcome moved = w.mover.Move(s.corridor, &_a.pos[i].x, _mesh.Detour(),
                                                         *w.query, _mesh.Filter(), s.hasTarget);
    const float* p = s.corridor.getPos();
    // The corridor's position replaces the pushed one, so both agree when the step ends. Writing
    // `pos` in place is fine here because no other agent's position is read in this phase.
    _a.pos[i] = glm::vec3(p[0], p[1], p[2]);
    // Standing still, the corridor is as it was and so are its corners.
    if (moved != NavCorridorMover::Outcome::Inside || !s.hasTarget ||
        std::memcmp(&before, p, sizeof before) != 0)
        s.cornersCurrent = false;
    if (!s.hasTarget) s.partial = false;
}

void NavCrowdPool::Update(float dt, bool meshChanged) {
    // Cleared before the early return, so an empty crowd does not report the last step's owners
    // again.
    _replans.clear();
    if (_active == 0) return;
    if (meshChanged) CheckGround();
    OptimizeTopology();

    float maxRange = 0.0f;
    for (std::size_t i = 0; i < _a.slots.size(); ++i) {
        if (!_a.use[i]) continue;
        // Taken after CheckGround, which may have moved agents. The push rounds do not refresh
        // `flat` or `seen`.
        _a.flat[i] = Flat(_a.pos[i]);
        _a.seen[i] = {_a.flat[i], Flat(_a.vel[i]), _a.pos[i].y, _a.radius[i], _a.height[i]};
        maxRange = std::max(maxRange, _a.radius[i] * 12.0f);
    }
    // Cells are a third of the longest range: a largest radius of 0.5 gives a range of 6 and cells
    // of 2. The 0.5 minimum applies below a radius of 0.125.
    _grid.Build(_a.flat, _a.use, std::max(0.5f, maxRange / 3.0f));

    // Agents off the mesh or out of the crowd keep their state across the buffer swaps; held
    // ones stand (their neighbours still see them, as standing agents).
    auto steered = [&](std::size_t i) { return _a.use[i] == NavCrowdAgents::STEERED; };
    _a.jams.BeginStep();  // jam breaker
    ForEachAgent([&](std::size_t i, NavWorkerContext& w) {
        if (steered(i)) {
            _steering.Plan(i, *w.query, w.solver, dt, _frame);
        } else {
            _a.nextPos[i] = _a.pos[i];
            _a.nextVel[i] = _a.vel[i];
        }
    });
    // From here `pos` holds the planned positions, which the push rounds start from; velocities
    // are swapped only this once.
    std::swap(_a.pos, _a.nextPos);
    std::swap(_a.vel, _a.nextVel);
    // After the first round, an agent moves only if it or a neighbour moved in the last round;
    // any other would compute what it computed then (no push). None moved: the rest is done.
    for (int iter = 0; iter < COLLISION_ITERATIONS; ++iter) {
        ForEachAgent([&](std::size_t i, NavWorkerContext&) {
            // The first round ignores `pushed`, which still holds flags from the previous step.
            if (steered(i) && (iter == 0 || _steering.NearPushed(i))) {
                _a.nextPushed[i] = _steering.Separate(i) ? 1 : 0;
            } else {
                // Without this copy the swap would bring back a position from an earlier round.
                _a.nextPos[i] = _a.pos[i];
                _a.nextPushed[i] = 0;
            }
        });
        std::swap(_a.pos, _a.nextPos);
        std::swap(_a.pushed, _a.nextPushed);
        if (std::find(_a.pushed.begin(), _a.pushed.end(), 1) == _a.pushed.end()) break;
    }
    ForEachAgent([&](std::size_t i, NavWorkerContext& w) {
        if (steered(i)) MoveOnMesh(i, w);
    });

    // Workers only flag their own slot; gathering here in slot order keeps the list the same for
    // any thread count.
    for (std::size_t i = 0; i < _a.slots.size(); ++i) {
        NavCrowdSlot& s = *_a.slots[i];
        if (!s.replan) continue;
        // Cleared for inactive slots as well, so an agent removed while flagged is dropped without
        // being reported.
        s.replan = false;
        if (s.active) _replans.push_back(s.owner);
    }
    ++_frame;
    _time += dt;
}

}  // namespace Engine
