/*
 * Moves navigation agents over the mesh behind one id each: None agents as path followers, the
 * others steered in _pool. A destination is snapped to the mesh and a request goes into the shared
 * queue _paths. Update spends a node budget on that queue, which calls PathStart for where a
 * search begins and ApplyPath with its result, and then moves the pool and the followers. Agents
 * with no ground near them wait in _unplaced and are tried again each Update. Requests, followers
 * and pool entries refer to agents by slot, so slots are reused but never renumbered.
 */
#include "engine/nav/NavCrowd.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourPathCorridor.h>

#include <algorithm>
#include <cstring>
#include <limits>

#include "engine/nav/NavMesh.h"

namespace Engine {

namespace {

constexpr int MAX_PATH = 256;

// The low half holds index + 1, so no id is 0, the value for no agent: slot 0 in generation 1
// gives 0x100000001.
NavAgentId MakeAgentId(std::size_t index, std::uint32_t generation) {
    return (static_cast<std::uint64_t>(generation) << 32) | static_cast<std::uint64_t>(index + 1);
}

}  // namespace

// One slot, kept after its agent is removed so that the generation survives. The code relies on a
// placed agent having exactly one of crowdIndex and followerIndex at 0 or above, and an unplaced
// one having both at -1.
struct NavCrowd::Agent {
    std::uint32_t generation = 0;
    bool alive = false;
    bool placed = false;
    NavAgentParams params;
    int crowdIndex = -1;
    int followerIndex = -1;
    glm::vec3 position{0.0f};  // followers and unplaced agents; crowd agents live in the crowd
    glm::vec3 velocity{0.0f};
    bool hasDestination = false;
    glm::vec3 destination{0.0f};
    dtPolyRef destinationRef = 0;
    // Counts up to replanInterval. A new destination restarts it; re-plans for broken paths do
    // not.
    float replanTimer = 0.0f;
    bool planned = false;  // the last path request came back
    // The last point asked for and where it snapped, on the mesh as it was then: behaviours
    // send the same point many times a second.
    glm::vec3 asked{0.0f};
    // All ones, meant to match no mesh revision, so the first request searches even for the point
    // (0, 0, 0) that asked starts with.
    std::uint64_t askedRevision = ~std::uint64_t{0};
    dtPolyRef askedRef = 0;
    glm::vec3 askedNearest{0.0f};
};

NavCrowd::NavCrowd(NavMesh& mesh, const NavCrowdSettings& settings)
    : _mesh(mesh),
      _settings(settings),
      _paths(mesh, MAX_PATH - 1),
      _workers(mesh.Detour(), settings.threads),
      _pool(mesh, _workers, settings.initialCapacity) {}

// Defined here because destroying _agents needs the full definition of Agent, which only this file
// has.
NavCrowd::~NavCrowd() = default;

void NavCrowd::SetThreads(int threads) {
    _workers.SetThreads(threads);
}

int NavCrowd::Threads() const {
    return _workers.Threads();
}

NavAgentId NavCrowd::IdOf(std::size_t index) const {
    return MakeAgentId(index, _agents[index].generation);
}

NavCrowd::Agent* NavCrowd::Find(NavAgentId id) {
    // A low half of 0 wraps round to the largest index, which the size test turns away.
    const std::size_t index = static_cast<std::size_t>((id & 0xffffffffu)) - 1;
    if (id == 0 || index >= _agents.size()) return nullptr;
    Agent& a = _agents[index];
    // The id of a removed agent stops matching at once because alive is false, and after the slot
    // is reused because its generation is higher.
    return a.alive && a.generation == static_cast<std::uint32_t>(id >> 32) ? &a : nullptr;
}

const NavCrowd::Agent* NavCrowd::Find(NavAgentId id) const {
    return const_cast<NavCrowd*>(this)->Find(id);
}

bool NavCrowd::Contains(NavAgentId id) const {
    return Find(id) != nullptr;
}

// Callers check placed first, since an unplaced agent has no corridor.
dtPathCorridor& NavCrowd::CorridorOf(Agent& a) {
    return a.crowdIndex >= 0 ? _pool.Corridor(a.crowdIndex)
                             : _followers[static_cast<std::size_t>(a.followerIndex)]->Corridor();
}

NavAgentId NavCrowd::AddAgent(const glm::vec3& position, const NavAgentParams& params) {
    std::size_t index;
    if (!_freeSlots.empty()) {
        index = _freeSlots.back();
        _freeSlots.pop_back();
    } else {
        index = _agents.size();
        _agents.emplace_back();
    }
    Agent& a = _agents[index];
    // Carried over the reset below, so ids of the slot's former agent stay invalid. The first
    // agent in a new slot gets generation 1.
    const std::uint32_t generation = a.generation + 1;
    a = Agent{};
    a.generation = generation;
    a.alive = true;
    a.params = params;
    a.position = position;
    ++_agentCount;
    // The id is valid even without ground near; the agent then keeps the position as given until a
    // later Update can place it.
    if (!Place(index)) _unplaced.push_back(index);
    return IdOf(index);
}

void NavCrowd::RemoveAgent(NavAgentId id) {
    Agent* a = Find(id);
    if (!a) return;
    const std::size_t index = static_cast<std::size_t>(a - _agents.data());
    // Must come before alive is cleared: Unplace looks the position up by id, and Find would no
    // longer know the agent.
    Unplace(*a);
    std::erase(_unplaced, index);
    a->alive = false;
    _freeSlots.push_back(index);
    --_agentCount;
}

// Snaps the agent to the mesh and gives it a follower or a pool entry, depending on its quality.
// With no polygon within placementExtents it returns false and changes nothing. A destination set
// while the agent was unplaced, or kept through Unplace, is requested here.
bool NavCrowd::Place(std::size_t index) {
    Agent& a = _agents[index];
    glm::vec3 nearest;
    const dtPolyRef ref = _mesh.FindNearestPoly(a.position, _settings.placementExtents, &nearest);
    if (!ref) return false;
    a.position = nearest;
    a.velocity = glm::vec3(0.0f);
    if (a.params.quality == NavAvoidanceQuality::None) {
        a.followerIndex = static_cast<int>(_followers.size());
        _followers.push_back(std::make_unique<NavPathFollower>(index, ref, nearest, MAX_PATH));
    } else {
        a.crowdIndex = _pool.Add(ref, nearest, a.params, static_cast<std::uint32_t>(index));
    }
    a.placed = true;
    if (a.hasDestination) RequestPath(index);
    return true;
}

// Undoes Place but keeps the destination, so that a later Place can take up the walk again.
void NavCrowd::Unplace(Agent& a) {
    if (!a.placed) return;
    const std::size_t index = static_cast<std::size_t>(&a - _agents.data());
    // Copied out before _pool.Remove, because Position reads a crowd agent's place from the pool.
    a.position = Position(IdOf(index));
    if (a.crowdIndex >= 0) {
        _pool.Remove(a.crowdIndex);
        a.crowdIndex = -1;
    }
    if (a.followerIndex >= 0) {
        const std::size_t fi = static_cast<std::size_t>(a.followerIndex);
        // The last follower fills the gap and its owner learns the new index: taking number 1 out
        // of four moves number 3 to 1. Without the second step that owner would point past the end
        // of the list.
        if (fi + 1 != _followers.size()) {
            _followers[fi] = std::move(_followers.back());
            _agents[_followers[fi]->Owner()].followerIndex = static_cast<int>(fi);
        }
        _followers.pop_back();
        a.followerIndex = -1;
    }
    _paths.Cancel(IdOf(index));
    a.placed = false;
    a.velocity = glm::vec3(0.0f);
}

// Snaps the point, then requests a path unless the same walk is already in hand. An unknown id or
// a point with no polygon near gives false and leaves the old destination as it was. An unplaced
// agent only stores the destination, and Place requests the path.
bool NavCrowd::SetDestination(NavAgentId id, const glm::vec3& destination) {
    Agent* a = Find(id);
    if (!a) return false;
    // A failed search is remembered too, as askedRef 0, until the point or the mesh changes.
    // Comparing bytes makes a repeated NaN point count as the same, where == would search again on
    // every call.
    if (a->askedRevision != _mesh.Revision() ||
        std::memcmp(&a->asked, &destination, sizeof destination) != 0) {
        a->asked = destination;
        a->askedRevision = _mesh.Revision();
        a->askedRef =
            _mesh.FindNearestPoly(destination, _settings.placementExtents, &a->askedNearest);
    }
    const dtPolyRef ref = a->askedRef;
    const glm::vec3 nearest = a->askedNearest;
    if (!ref) return false;
    // Behaviours re-send the same goal many times a second: keep the walk already planned.
    const bool same = a->hasDestination && ref == a->destinationRef &&
                      glm::distance(nearest, a->destination) < 0.01f;
    // With neither a plan nor a pending request, the same goal is requested again.
    if (same && a->placed && (a->planned || _paths.IsPending(id))) return true;
    a->hasDestination = true;
    a->destination = nearest;
    a->destinationRef = ref;
    a->replanTimer = 0.0f;
    if (a->placed) RequestPath(static_cast<std::size_t>(a - _agents.data()));
    return true;
}

// Queues a search to the agent's destination. No start is given here: the queue asks PathStart for
// it, so the agent may keep moving while it waits.
void NavCrowd::RequestPath(std::size_t index) {
    Agent& a = _agents[index];
    if (!_mesh.Detour().isValidPolyRef(a.destinationRef)) {
        // The tile under the destination was rebuilt since: find the polygon there again.
        glm::vec3 nearest;
        a.destinationRef =
            _mesh.FindNearestPoly(a.destination, _settings.placementExtents, &nearest);
        // No ground is left near the goal, so nothing is queued. destinationRef stays 0, which is
        // never a valid polygon, so the next mesh change makes RevalidatePaths try again.
        if (!a.destinationRef) return;
        a.destination = nearest;
    }
    a.planned = false;
    // Followers walk their path's corners as they are, so they take findPath's paths; the crowd
    // keeps the sliced search dtCrowd's path queue makes.
    _paths.Request(IdOf(index), a.destinationRef, a.destination,
                   a.params.quality == NavAvoidanceQuality::None ? NavPathQueue::Search::Whole
                                                                 : NavPathQueue::Search::Sliced);
}

void NavCrowd::ResetPath(NavAgentId id) {
    Agent* a = Find(id);
    if (!a) return;
    a->hasDestination = false;
    _paths.Cancel(id);
    if (a->crowdIndex >= 0) _pool.ResetTarget(a->crowdIndex);
    if (a->followerIndex >= 0) {
        NavPathFollower& f = *_followers[static_cast<std::size_t>(a->followerIndex)];
        f.Stop();
        f.Corridor().reset(f.Corridor().getFirstPoly(), &a->position.x);
        a->velocity = glm::vec3(0.0f);
    }
}

// Takes the agent off the mesh and places it anew, which also requests its path again from the new
// position. If no ground lies near, it keeps the raw point and waits in _unplaced.
void NavCrowd::Warp(NavAgentId id, const glm::vec3& position) {
    Agent* a = Find(id);
    if (!a) return;
    const std::size_t index = static_cast<std::size_t>(a - _agents.data());
    // Noted before Unplace clears placed: it tells whether the index is already in _unplaced, so
    // that it is neither listed twice nor left there after placing.
    const bool wasUnplaced = !a->placed;
    Unplace(*a);
    a->position = position;
    if (!Place(index) && !wasUnplaced) _unplaced.push_back(index);
    if (a->placed && wasUnplaced) std::erase(_unplaced, index);
}

void NavCrowd::SetParams(NavAgentId id, const NavAgentParams& params) {
    Agent* a = Find(id);
    if (!a) return;
    const bool wasFollower = a->params.quality == NavAvoidanceQuality::None;
    const bool isFollower = params.quality == NavAvoidanceQuality::None;
    // Stored before the Warp below, whose Place reads the new quality to choose between follower
    // and pool.
    a->params = params;
    if (!a->placed) return;
    // Going to or from None needs the other kind of mover, so the agent is placed again where it
    // stands. A change from Low to High only passes the values on.
    if (wasFollower != isFollower) {
        Warp(id, Position(id));
        return;
    }
    // A follower needs no call, since UpdateFollowers reads its speed from params at each step.
    if (a->crowdIndex >= 0) _pool.SetParams(a->crowdIndex, params);
}

const NavAgentParams& NavCrowd::Params(NavAgentId id) const {
    // Static because the function returns a reference, and an unknown id has no agent to refer to.
    static const NavAgentParams none{};
    const Agent* a = Find(id);
    return a ? a->params : none;
}

glm::vec3 NavCrowd::Position(NavAgentId id) const {
    const Agent* a = Find(id);
    if (!a) return glm::vec3(0.0f);
    return a->crowdIndex >= 0 ? _pool.Position(a->crowdIndex) : a->position;
}

glm::vec3 NavCrowd::Velocity(NavAgentId id) const {
    const Agent* a = Find(id);
    if (!a) return glm::vec3(0.0f);
    return a->crowdIndex >= 0 ? _pool.Velocity(a->crowdIndex) : a->velocity;
}

// Gives what Position and Velocity give, with one lookup instead of two.
void NavCrowd::Motion(NavAgentId id, glm::vec3& position, glm::vec3& velocity) const {
    const Agent* a = Find(id);
    if (!a) {
        position = velocity = glm::vec3(0.0f);
    } else if (a->crowdIndex >= 0) {
        position = _pool.Position(a->crowdIndex);
        velocity = _pool.Velocity(a->crowdIndex);
    } else {
        position = a->position;
        velocity = a->velocity;
    }
}

glm::vec3 NavCrowd::Destination(NavAgentId id) const {
    const Agent* a = Find(id);
    return a && a->hasDestination ? a->destination : Position(id);
}

bool NavCrowd::HasDestination(NavAgentId id) const {
    const Agent* a = Find(id);
    return a && a->hasDestination;
}

bool NavCrowd::PathPending(NavAgentId id) const {
    return _paths.IsPending(id);
}

bool NavCrowd::IsOnMesh(NavAgentId id) const {
    const Agent* a = Find(id);
    if (!a || !a->placed) return false;
    // A placed follower counts as on the mesh; only crowd agents are asked about in the pool.
    return a->crowdIndex < 0 || _pool.OnMesh(a->crowdIndex);
}

// Called by _paths during Update to learn where a search starts. Returns false when the agent is
// gone, is unplaced or has no ground near it.
bool NavCrowd::PathStart(std::uint64_t key, dtPolyRef& ref, glm::vec3& pos) {
    Agent* a = Find(key);
    if (!a || !a->placed) return false;
    pos = Position(key);
    dtPathCorridor& corridor = CorridorOf(*a);
    ref = corridor.getFirstPoly();
    if (!_mesh.Detour().isValidPolyRef(ref)) {
        // Its tile was rebuilt (an obstacle came or went): start from the polygon there now.
        glm::vec3 nearest;
        ref = _mesh.FindNearestPoly(pos, _settings.placementExtents, &nearest);
        if (!ref) return false;
        // Puts the corridor on the same polygon as the search, so that ApplyPath finds the result
        // beginning where the corridor does, unless the agent moves on meanwhile.
        corridor.reset(ref, &pos.x);
    } else if (a->followerIndex >= 0) {
        // A follower's corridor is put where it stands only every few steps: start the search
        // from the polygon it is on now.
        if (_followers[static_cast<std::size_t>(a->followerIndex)]->Settle(_mesh, _workers.Main(),
                                                                           a->position)) {
            pos = a->position;
            ref = corridor.getFirstPoly();
        }
    }
    return true;
}

void NavCrowd::RevalidatePaths() {
    // Rebuilt tiles renumber their polygons: re-plan every walk that crosses one now, through
    // the shared queue, rather than leaving it to the crowd's eight re-plans per update.
    const dtNavMesh& nav = _mesh.Detour();
    for (std::size_t i = 0; i < _agents.size(); ++i) {
        Agent& a = _agents[i];
        if (!a.alive || !a.placed || !a.hasDestination || _paths.IsPending(IdOf(i))) continue;
        const dtPathCorridor& corridor = CorridorOf(a);
        // Tested apart from the corridor, because a partial or shortened path does not reach the
        // destination's polygon.
        bool valid = nav.isValidPolyRef(a.destinationRef);
        for (int k = 0; valid && k < corridor.getPathCount(); ++k)
            valid = nav.isValidPolyRef(corridor.getPath()[k]);
        if (!valid) RequestPath(i);
    }
}

// Fits a finished path to the corridor, which must still begin with the polygon the agent is on,
// then sets the agent walking. Results for agents removed or unplaced since are dropped.
void NavCrowd::ApplyPath(const NavPathQueue::Result& r) {
    Agent* a = Find(r.key);
    if (!a || !a->placed) return;
    dtPathCorridor& corridor = CorridorOf(*a);
    // The agent may have moved on while the search ran: join the path where it now stands.
    const dtPolyRef first = corridor.getFirstPoly();
    const dtPolyRef* path = r.path;
    int count = r.count;
    // With the corridor at C, a path A B C D is cut to C D. With a corridor C X A and a path A B,
    // the part before A is put in front, giving C X A B.
    if (path[0] != first) {
        const auto it = std::find(path, path + count, first);
        if (it != path + count) {
            count -= static_cast<int>(it - path);
            path = it;
        } else {
            const dtPolyRef* cur = corridor.getPath();
            const auto jt = std::find(cur, cur + corridor.getPathCount(), path[0]);
            if (jt == cur + corridor.getPathCount()) {
                // The two share no polygon to join at, so a new search is queued. This happens
                // inside _paths.Update, which therefore has to accept requests while it hands out
                // results.
                RequestPath(static_cast<std::size_t>(a - _agents.data()));
                return;
            }
            _splice.assign(cur, jt);
            _splice.insert(_splice.end(), path, path + count);
            path = _splice.data();
            count = static_cast<int>(_splice.size());
        }
    }
    a->planned = true;
    glm::vec3 target = r.target;
    bool partial = r.partial;
    if (count >= MAX_PATH) {
        // A corridor holds MAX_PATH - 1 polygons: walk the first stretch, re-plan at its end.
        count = MAX_PATH - 1;
        partial = true;
        // The target has to lie in the last polygon kept, so it becomes that polygon's point
        // closest to the destination. A spliced path of 300 polygons is cut to 255 and ends there
        // for now.
        float closest[3];
        if (dtStatusSucceed(_mesh.Query().closestPointOnPoly(path[count - 1], &a->destination.x,
                                                             closest, nullptr)))
            target = glm::vec3(closest[0], closest[1], closest[2]);
    }
    corridor.setCorridor(&target.x, path, count);
    if (a->crowdIndex >= 0) {
        _pool.SetTarget(a->crowdIndex, a->destinationRef, partial);
    } else {
        NavPathFollower& f = *_followers[static_cast<std::size_t>(a->followerIndex)];
        f.Start();
        RefreshFollower(f);
    }
}

// Refreshes one follower at once with the main thread's context, so it must not be called from the
// workers.
void NavCrowd::RefreshFollower(NavPathFollower& f) {
    Agent& a = _agents[f.Owner()];
    AfterRefresh(f, f.Update(_mesh, _workers.Main(), _settings.followerRefreshUpdates, true,
                             a.position, a.velocity));
}

// Deals with what a refresh reported. It may add to the shared path queue, so it runs on the main
// thread only.
void NavCrowd::AfterRefresh(NavPathFollower& f, NavPathFollower::Refresh refresh) {
    Agent& a = _agents[f.Owner()];
    switch (refresh) {
        case NavPathFollower::Refresh::Walking:
        case NavPathFollower::Refresh::Stopped:
            break;
        case NavPathFollower::Refresh::PathBroken:
            if (a.hasDestination && !_paths.IsPending(IdOf(f.Owner()))) RequestPath(f.Owner());
            break;
        case NavPathFollower::Refresh::LostGround: {
            // The polygon under it went away (its tile was rebuilt): stand on the ground again.
            glm::vec3 nearest;
            const dtPolyRef ref =
                _mesh.FindNearestPoly(a.position, _settings.placementExtents, &nearest);
            if (!ref) break;
            f.Corridor().reset(ref, &nearest.x);
            a.position = nearest;
            if (a.hasDestination) RequestPath(f.Owner());
            break;
        }
    }
}

void NavCrowd::UpdateFollowers(float dt) {
    // Each follower walks and refreshes only its own corridor, on the worker threads; what
    // needs the shared path queue follows on this thread in the followers' order, as if each
    // had been handled in turn.
    _followerRefresh.assign(_followers.size(), NavPathFollower::Refresh::Walking);
    // The function may write only what belongs to follower k: its corridor, its agent and its own
    // entry in _followerRefresh. Anything shared between followers would be a data race.
    _workers.ForEach(_followers.size(), [&](std::size_t k, NavWorkerContext& worker) {
        NavPathFollower& f = *_followers[k];
        if (!f.Moving()) return;
        Agent& a = _agents[f.Owner()];
        const NavPathFollower::Step step =
            f.Advance(dt, a.params.speed, _settings.followerRefreshUpdates, a.position, a.velocity);
        if (step != NavPathFollower::Step::Walking)
            _followerRefresh[k] =
                f.Update(_mesh, worker, _settings.followerRefreshUpdates,
                         step != NavPathFollower::Step::Refresh, a.position, a.velocity);
    });
    // AfterRefresh neither adds nor removes followers, so the indices stay matched to the reports
    // through the whole loop.
    for (std::size_t k = 0; k < _followers.size(); ++k)
        if (_followerRefresh[k] == NavPathFollower::Refresh::PathBroken ||
            _followerRefresh[k] == NavPathFollower::Refresh::LostGround)
            AfterRefresh(*_followers[k], _followerRefresh[k]);
}

// The order matters: placing agents, timers and mesh changes all queue requests first, then the
// searches run, then agents move, so a path found now is walked in the same update. With dt at 0
// nothing moves, but paths are still planned.
void NavCrowd::Update(float dt) {
    if (!_unplaced.empty()) {
        std::vector<std::size_t> still;
        // Whoever finds ground leaves the list; the others cost one search in each Update.
        for (std::size_t index : _unplaced)
            if (_agents[index].alive && !_agents[index].placed && !Place(index))
                still.push_back(index);
        _unplaced = std::move(still);
    }
    for (std::size_t i = 0; i < _agents.size(); ++i) {
        Agent& a = _agents[i];
        if (!a.alive || !a.placed || !a.hasDestination || a.params.replanInterval <= 0.0f) continue;
        // The timer restarts from 0 and drops the excess: an interval of 0.5 with steps of 0.2
        // fires at 0.6, so the real gap is the interval rounded up to whole updates.
        a.replanTimer += dt;
        if (a.replanTimer >= a.params.replanInterval) {
            a.replanTimer = 0.0f;
            if (!_paths.IsPending(IdOf(i))) RequestPath(i);
        }
    }
    if (_mesh.Revision() != _meshRevision) {
        _meshRevision = _mesh.Revision();
        // Stays set until the pool has been updated with it, so a mesh change seen while dt is 0
        // still reaches the pool later.
        _groundStale = true;
        RevalidatePaths();
    }
    // Every waiting request adds its share, so a crowd sent off at once sets off together
    // however large it is; only unusually long searches spill over into the next updates.
    const std::size_t share = static_cast<std::size_t>(std::max(0, _settings.pathNodesPerRequest));
    // With 1000 nodes per update, 50 per request and 200 requests waiting, the budget is 1000 + 50
    // * 200 = 11000. The sum is made in size_t and capped, so that a huge crowd cannot overflow
    // the int.
    const int budget = static_cast<int>(
        std::min<std::size_t>(static_cast<std::size_t>(std::max(1, _settings.pathNodesPerUpdate)) +
                                  share * _paths.PendingCount(),
                              std::numeric_limits<int>::max()));
    _paths.Update(
        budget,
        [this](std::uint64_t key, dtPolyRef& ref, glm::vec3& pos) {
            return PathStart(key, ref, pos);
        },
        [this](const NavPathQueue::Result& r) { ApplyPath(r); });
    if (dt > 0.0f) {
        _pool.Update(dt, _groundStale);
        _groundStale = false;
        // The pool only names the agents that need a new path. Requests made from here on, those
        // of the followers included, are searched in the next Update, since the queue has had its
        // turn.
        for (std::uint32_t owner : _pool.Replans())
            if (_agents[owner].alive && _agents[owner].hasDestination &&
                !_paths.IsPending(IdOf(owner)))
                RequestPath(owner);
        UpdateFollowers(dt);
    }
}

}  // namespace Engine
