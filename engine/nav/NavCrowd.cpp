#include "engine/nav/NavCrowd.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourPathCorridor.h>

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "engine/nav/NavMesh.h"

namespace Engine {

namespace {

constexpr std::uint32_t NO_AGENT = std::numeric_limits<std::uint32_t>::max();
constexpr int MAX_PATH = 256;

NavAgentId MakeId(std::size_t index, std::uint32_t generation) {
    return (static_cast<std::uint64_t>(generation) << 32) | static_cast<std::uint64_t>(index + 1);
}

dtCrowdAgentParams CrowdParams(const NavAgentParams& a) {
    dtCrowdAgentParams p{};
    NavCrowd::FillCrowdParams(a, p);
    return p;
}

void FreeCrowd(dtCrowd* crowd) {
    dtFreeCrowd(crowd);
}

}  // namespace

void NavCrowd::FillCrowdParams(const NavAgentParams& a, dtCrowdAgentParams& p) {
    p = dtCrowdAgentParams{};
    p.radius = a.radius;
    p.height = a.height;
    p.maxAcceleration = a.acceleration;
    p.maxSpeed = a.speed;
    p.collisionQueryRange = a.radius * 12.0f;
    p.pathOptimizationRange = a.radius * 30.0f;
    p.separationWeight = 2.0f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION |
                    DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    p.obstacleAvoidanceType = static_cast<unsigned char>(static_cast<int>(a.quality) - 1);
    p.queryFilterType = 0;
}

void NavCrowd::ConfigureAvoidance(dtCrowd& crowd) {
    // Low, Medium and High: more velocity samples and refinement at each step up.
    const unsigned char divs[3] = {5, 5, 7}, rings[3] = {2, 2, 3}, depth[3] = {1, 2, 3};
    for (int i = 0; i < 3; ++i) {
        dtObstacleAvoidanceParams p = *crowd.getObstacleAvoidanceParams(0);
        p.velBias = 0.5f;
        p.adaptiveDivs = divs[i];
        p.adaptiveRings = rings[i];
        p.adaptiveDepth = depth[i];
        crowd.setObstacleAvoidanceParams(i, &p);
    }
}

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
    float replanTimer = 0.0f;
    bool planned = false;  // the last path request came back
};

struct NavCrowd::Follower {
    std::size_t agent = 0;
    dtPathCorridor corridor;
    glm::vec3 corner{0.0f};
    bool cornerIsEnd = false;
    bool moving = false;
    int refreshIn = 0;
};

NavCrowd::NavCrowd(NavMesh& mesh, const NavCrowdSettings& settings)
    : _mesh(mesh), _settings(settings), _paths(mesh, MAX_PATH - 1), _crowd(nullptr, &FreeCrowd) {}

NavCrowd::~NavCrowd() = default;

NavAgentId NavCrowd::IdOf(std::size_t index) const {
    return MakeId(index, _agents[index].generation);
}

NavCrowd::Agent* NavCrowd::Find(NavAgentId id) {
    const std::size_t index = static_cast<std::size_t>((id & 0xffffffffu)) - 1;
    if (id == 0 || index >= _agents.size()) return nullptr;
    Agent& a = _agents[index];
    return a.alive && a.generation == static_cast<std::uint32_t>(id >> 32) ? &a : nullptr;
}

const NavCrowd::Agent* NavCrowd::Find(NavAgentId id) const {
    return const_cast<NavCrowd*>(this)->Find(id);
}

bool NavCrowd::Contains(NavAgentId id) const {
    return Find(id) != nullptr;
}

NavAgentId NavCrowd::AddAgent(const glm::vec3& position, const NavAgentParams& params) {
    std::size_t index = 0;
    while (index < _agents.size() && _agents[index].alive)
        ++index;
    if (index == _agents.size()) _agents.emplace_back();
    Agent& a = _agents[index];
    const std::uint32_t generation = a.generation + 1;
    a = Agent{};
    a.generation = generation;
    a.alive = true;
    a.params = params;
    a.position = position;
    ++_agentCount;
    if (!Place(index)) _unplaced.push_back(index);
    return IdOf(index);
}

void NavCrowd::RemoveAgent(NavAgentId id) {
    Agent* a = Find(id);
    if (!a) return;
    const std::size_t index = static_cast<std::size_t>(a - _agents.data());
    Unplace(*a);
    _unplaced.erase(std::remove(_unplaced.begin(), _unplaced.end(), index), _unplaced.end());
    a->alive = false;
    --_agentCount;
}

void NavCrowd::EnsureCrowd(float radius) {
    const float needed = std::max(_settings.maxAgentRadius, radius);
    if (!_crowd)
        GrowCrowd(std::max(8, _settings.initialCapacity), needed);
    else if (radius > _crowdRadius)
        GrowCrowd(_capacity, needed);
}

void NavCrowd::GrowCrowd(int capacity, float radius) {
    std::unique_ptr<dtCrowd, void (*)(dtCrowd*)> fresh(dtAllocCrowd(), &FreeCrowd);
    if (!fresh || !fresh->init(capacity, radius, &_mesh.Detour()))
        throw std::runtime_error("NavCrowd: crowd initialisation failed");
    ConfigureAvoidance(*fresh);
    std::vector<std::uint32_t> owner(static_cast<std::size_t>(capacity), NO_AGENT);
    // dtCrowd has a fixed size: move every agent, with its corridor and motion, across.
    for (int ci = 0; ci < _capacity; ++ci) {
        const std::uint32_t agentIndex = _crowdOwner[static_cast<std::size_t>(ci)];
        if (agentIndex == NO_AGENT) continue;
        const dtCrowdAgent* old = _crowd->getAgent(ci);
        const int ni = fresh->addAgent(old->npos, &old->params);
        if (ni < 0) continue;
        dtCrowdAgent* ag = fresh->getEditableAgent(ni);
        if (old->targetState == DT_CROWDAGENT_TARGET_VALID && old->corridor.getPathCount() > 0) {
            ag->corridor.setCorridor(old->corridor.getTarget(), old->corridor.getPath(),
                                     old->corridor.getPathCount());
            ag->targetRef = old->targetRef;
            dtVcopy(ag->targetPos, old->targetPos);
            ag->partial = old->partial;
            ag->targetState = DT_CROWDAGENT_TARGET_VALID;
        } else if (old->targetRef) {
            fresh->requestMoveTarget(ni, old->targetRef, old->targetPos);
        }
        dtVcopy(ag->vel, old->vel);
        dtVcopy(ag->nvel, old->nvel);
        dtVcopy(ag->dvel, old->dvel);
        ag->desiredSpeed = old->desiredSpeed;
        owner[static_cast<std::size_t>(ni)] = agentIndex;
        _agents[agentIndex].crowdIndex = ni;
    }
    _crowd = std::move(fresh);
    _crowdOwner = std::move(owner);
    _capacity = capacity;
    _crowdRadius = radius;
}

bool NavCrowd::Place(std::size_t index) {
    Agent& a = _agents[index];
    glm::vec3 nearest;
    const dtPolyRef ref = _mesh.FindNearestPoly(a.position, _settings.placementExtents, &nearest);
    if (!ref) return false;
    a.position = nearest;
    a.velocity = glm::vec3(0.0f);
    if (a.params.quality == NavAvoidanceQuality::None) {
        auto f = std::make_unique<Follower>();
        f->agent = index;
        if (!f->corridor.init(MAX_PATH)) throw std::bad_alloc();
        f->corridor.reset(ref, &nearest.x);
        f->refreshIn = 1 + static_cast<int>(index % static_cast<std::size_t>(std::max(
                                                        1, _settings.followerRefreshUpdates)));
        a.followerIndex = static_cast<int>(_followers.size());
        _followers.push_back(std::move(f));
    } else {
        EnsureCrowd(a.params.radius);
        const dtCrowdAgentParams p = CrowdParams(a.params);
        int ci = _crowd->addAgent(&nearest.x, &p);
        if (ci < 0) {
            GrowCrowd(_capacity * 2, _crowdRadius);
            ci = _crowd->addAgent(&nearest.x, &p);
            if (ci < 0) throw std::runtime_error("NavCrowd: agent could not be added");
        }
        _crowdOwner[static_cast<std::size_t>(ci)] = static_cast<std::uint32_t>(index);
        a.crowdIndex = ci;
    }
    a.placed = true;
    if (a.hasDestination) RequestPath(index);
    return true;
}

void NavCrowd::Unplace(Agent& a) {
    if (!a.placed) return;
    a.position = Position(IdOf(static_cast<std::size_t>(&a - _agents.data())));
    if (a.crowdIndex >= 0) {
        _crowd->removeAgent(a.crowdIndex);
        _crowdOwner[static_cast<std::size_t>(a.crowdIndex)] = NO_AGENT;
        a.crowdIndex = -1;
    }
    if (a.followerIndex >= 0) {
        const std::size_t fi = static_cast<std::size_t>(a.followerIndex);
        if (fi + 1 != _followers.size()) {
            _followers[fi] = std::move(_followers.back());
            _agents[_followers[fi]->agent].followerIndex = static_cast<int>(fi);
        }
        _followers.pop_back();
        a.followerIndex = -1;
    }
    _paths.Cancel(IdOf(static_cast<std::size_t>(&a - _agents.data())));
    a.placed = false;
    a.velocity = glm::vec3(0.0f);
}

bool NavCrowd::SetDestination(NavAgentId id, const glm::vec3& destination) {
    Agent* a = Find(id);
    if (!a) return false;
    glm::vec3 nearest;
    const dtPolyRef ref = _mesh.FindNearestPoly(destination, _settings.placementExtents, &nearest);
    if (!ref) return false;
    // Behaviours re-send the same goal many times a second: keep the walk already planned.
    const bool same = a->hasDestination && ref == a->destinationRef &&
                      glm::distance(nearest, a->destination) < 0.01f;
    if (same && a->placed && (a->planned || _paths.IsPending(id))) return true;
    a->hasDestination = true;
    a->destination = nearest;
    a->destinationRef = ref;
    a->replanTimer = 0.0f;
    if (a->placed) RequestPath(static_cast<std::size_t>(a - _agents.data()));
    return true;
}

void NavCrowd::RequestPath(std::size_t index) {
    Agent& a = _agents[index];
    if (!_mesh.Detour().isValidPolyRef(a.destinationRef)) {
        // The tile under the destination was rebuilt since: find the polygon there again.
        glm::vec3 nearest;
        a.destinationRef =
            _mesh.FindNearestPoly(a.destination, _settings.placementExtents, &nearest);
        if (!a.destinationRef) return;
        a.destination = nearest;
    }
    a.planned = false;
    _paths.Request(IdOf(index), a.destinationRef, a.destination);
}

void NavCrowd::ResetPath(NavAgentId id) {
    Agent* a = Find(id);
    if (!a) return;
    a->hasDestination = false;
    _paths.Cancel(id);
    if (a->crowdIndex >= 0) _crowd->resetMoveTarget(a->crowdIndex);
    if (a->followerIndex >= 0) {
        Follower& f = *_followers[static_cast<std::size_t>(a->followerIndex)];
        f.moving = false;
        f.corridor.reset(f.corridor.getFirstPoly(), &a->position.x);
        a->velocity = glm::vec3(0.0f);
    }
}

void NavCrowd::Warp(NavAgentId id, const glm::vec3& position) {
    Agent* a = Find(id);
    if (!a) return;
    const std::size_t index = static_cast<std::size_t>(a - _agents.data());
    const bool wasUnplaced = !a->placed;
    Unplace(*a);
    a->position = position;
    if (!Place(index) && !wasUnplaced) _unplaced.push_back(index);
    if (a->placed && wasUnplaced)
        _unplaced.erase(std::remove(_unplaced.begin(), _unplaced.end(), index), _unplaced.end());
}

void NavCrowd::SetParams(NavAgentId id, const NavAgentParams& params) {
    Agent* a = Find(id);
    if (!a) return;
    const bool wasFollower = a->params.quality == NavAvoidanceQuality::None;
    const bool isFollower = params.quality == NavAvoidanceQuality::None;
    a->params = params;
    if (!a->placed) return;
    if (wasFollower != isFollower || (!isFollower && params.radius > _crowdRadius)) {
        Warp(id, Position(id));
        return;
    }
    if (a->crowdIndex >= 0) {
        const dtCrowdAgentParams p = CrowdParams(params);
        _crowd->updateAgentParameters(a->crowdIndex, &p);
    }
}

const NavAgentParams& NavCrowd::Params(NavAgentId id) const {
    static const NavAgentParams none{};
    const Agent* a = Find(id);
    return a ? a->params : none;
}

glm::vec3 NavCrowd::Position(NavAgentId id) const {
    const Agent* a = Find(id);
    if (!a) return glm::vec3(0.0f);
    if (a->crowdIndex >= 0) {
        const float* p = _crowd->getAgent(a->crowdIndex)->npos;
        return {p[0], p[1], p[2]};
    }
    return a->position;
}

glm::vec3 NavCrowd::Velocity(NavAgentId id) const {
    const Agent* a = Find(id);
    if (!a) return glm::vec3(0.0f);
    if (a->crowdIndex >= 0) {
        const float* v = _crowd->getAgent(a->crowdIndex)->vel;
        return {v[0], v[1], v[2]};
    }
    return a->velocity;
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
    if (a->crowdIndex >= 0)
        return _crowd->getAgent(a->crowdIndex)->state != DT_CROWDAGENT_STATE_INVALID;
    return true;
}

bool NavCrowd::PathStart(std::uint64_t key, dtPolyRef& ref, glm::vec3& pos) {
    Agent* a = Find(key);
    if (!a || !a->placed) return false;
    dtPathCorridor* corridor = nullptr;
    if (a->crowdIndex >= 0) {
        dtCrowdAgent* ag = _crowd->getEditableAgent(a->crowdIndex);
        corridor = &ag->corridor;
        pos = glm::vec3(ag->npos[0], ag->npos[1], ag->npos[2]);
    } else {
        corridor = &_followers[static_cast<std::size_t>(a->followerIndex)]->corridor;
        pos = a->position;
    }
    ref = corridor->getFirstPoly();
    if (!_mesh.Detour().isValidPolyRef(ref)) {
        // Its tile was rebuilt (an obstacle came or went): start from the polygon there now.
        glm::vec3 nearest;
        ref = _mesh.FindNearestPoly(pos, _settings.placementExtents, &nearest);
        if (!ref) return false;
        corridor->reset(ref, &pos.x);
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
        const dtPathCorridor* corridor =
            a.crowdIndex >= 0 ? &_crowd->getAgent(a.crowdIndex)->corridor
                              : &_followers[static_cast<std::size_t>(a.followerIndex)]->corridor;
        bool valid = nav.isValidPolyRef(a.destinationRef);
        for (int k = 0; valid && k < corridor->getPathCount(); ++k)
            valid = nav.isValidPolyRef(corridor->getPath()[k]);
        if (!valid) RequestPath(i);
    }
}

void NavCrowd::ApplyPath(const NavPathQueue::Result& r) {
    Agent* a = Find(r.key);
    if (!a || !a->placed) return;
    dtPathCorridor& corridor =
        a->crowdIndex >= 0 ? _crowd->getEditableAgent(a->crowdIndex)->corridor
                           : _followers[static_cast<std::size_t>(a->followerIndex)]->corridor;
    // The agent may have moved on while the search ran: join the path where it now stands.
    const dtPolyRef first = corridor.getFirstPoly();
    _splice.clear();
    const dtPolyRef* path = r.path;
    int count = r.count;
    if (path[0] != first) {
        const auto it = std::find(path, path + count, first);
        if (it != path + count) {
            count -= static_cast<int>(it - path);
            path = it;
        } else {
            const dtPolyRef* cur = corridor.getPath();
            const int ncur = corridor.getPathCount();
            const auto jt = std::find(cur, cur + ncur, path[0]);
            if (jt == cur + ncur) {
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
        count = MAX_PATH - 1;
        partial = true;
        float closest[3];
        if (dtStatusSucceed(_mesh.Query().closestPointOnPoly(path[count - 1], &a->destination.x,
                                                             closest, nullptr)))
            target = glm::vec3(closest[0], closest[1], closest[2]);
    }
    corridor.setCorridor(&target.x, path, count);
    if (a->crowdIndex >= 0) {
        dtCrowdAgent* ag = _crowd->getEditableAgent(a->crowdIndex);
        ag->boundary.reset();
        ag->partial = partial;
        ag->targetRef = a->destinationRef;
        dtVcopy(ag->targetPos, &a->destination.x);
        ag->targetState = DT_CROWDAGENT_TARGET_VALID;
        ag->targetReplanTime = 0.0f;
        ag->targetReplan = false;
        ag->targetPathqRef = DT_PATHQ_INVALID;
    } else {
        Follower& f = *_followers[static_cast<std::size_t>(a->followerIndex)];
        f.moving = true;
        RefreshFollower(f, *a);
    }
}

void NavCrowd::RefreshFollower(Follower& f, Agent& a) {
    dtNavMeshQuery& q = _mesh.Query();
    const dtQueryFilter& filter = _mesh.Filter();
    f.refreshIn = std::max(1, _settings.followerRefreshUpdates);
    if (!f.corridor.movePosition(&a.position.x, &q, &filter)) {
        // The polygon under it went away (its tile was rebuilt): stand on the ground again.
        glm::vec3 nearest;
        const dtPolyRef ref =
            _mesh.FindNearestPoly(a.position, _settings.placementExtents, &nearest);
        f.moving = false;
        a.velocity = glm::vec3(0.0f);
        if (!ref) return;
        f.corridor.reset(ref, &nearest.x);
        a.position = nearest;
        if (a.hasDestination) RequestPath(f.agent);
        return;
    }
    const float* p = f.corridor.getPos();
    a.position = glm::vec3(p[0], p[1], p[2]);
    if (!f.corridor.isValid(8, &q, &filter)) {
        f.corridor.trimInvalidPath(f.corridor.getFirstPoly(), p, &q, &filter);
        if (a.hasDestination && !_paths.IsPending(IdOf(f.agent))) RequestPath(f.agent);
    }
    float verts[6];
    unsigned char flags[2];
    dtPolyRef polys[2];
    const int n = f.corridor.findCorners(verts, flags, polys, 2, &q, &filter);
    if (n == 0) {
        f.moving = false;
        a.velocity = glm::vec3(0.0f);
        return;
    }
    f.corner = glm::vec3(verts[0], verts[1], verts[2]);
    f.cornerIsEnd = (flags[0] & DT_STRAIGHTPATH_END) != 0;
}

void NavCrowd::UpdateFollowers(float dt) {
    for (std::size_t i = 0; i < _followers.size(); ++i) {
        Follower& f = *_followers[i];
        Agent& a = _agents[f.agent];
        if (!f.moving) continue;
        const glm::vec3 to = f.corner - a.position;
        const float dist = glm::length(to);
        const float step = a.params.speed * dt;
        const bool reached = dist <= step;
        a.velocity = dist > 1e-5f ? to * (a.params.speed / dist) : glm::vec3(0.0f);
        a.position = reached ? f.corner : a.position + to * (step / dist);
        if (reached && f.cornerIsEnd) {
            f.corridor.movePosition(&a.position.x, &_mesh.Query(), &_mesh.Filter());
            f.moving = false;
            a.velocity = glm::vec3(0.0f);
            continue;
        }
        if (reached || --f.refreshIn <= 0) RefreshFollower(f, a);
    }
}

void NavCrowd::Update(float dt) {
    ++_updates;
    if (!_unplaced.empty()) {
        std::vector<std::size_t> still;
        for (std::size_t index : _unplaced)
            if (_agents[index].alive && !_agents[index].placed && !Place(index))
                still.push_back(index);
        _unplaced = std::move(still);
    }
    for (std::size_t i = 0; i < _agents.size(); ++i) {
        Agent& a = _agents[i];
        if (!a.alive || !a.placed || !a.hasDestination || a.params.replanInterval <= 0.0f) continue;
        a.replanTimer += dt;
        if (a.replanTimer >= a.params.replanInterval) {
            a.replanTimer = 0.0f;
            if (!_paths.IsPending(IdOf(i))) RequestPath(i);
        }
    }
    if (_mesh.Revision() != _meshRevision) {
        _meshRevision = _mesh.Revision();
        RevalidatePaths();
    }
    _paths.Update(
        _settings.pathNodesPerUpdate,
        [this](std::uint64_t key, dtPolyRef& ref, glm::vec3& pos) {
            return PathStart(key, ref, pos);
        },
        [this](const NavPathQueue::Result& r) { ApplyPath(r); });
    if (_crowd && dt > 0.0f) _crowd->update(dt, nullptr);
    if (dt > 0.0f) UpdateFollowers(dt);
}

}  // namespace Engine
