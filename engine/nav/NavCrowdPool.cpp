#include "engine/nav/NavCrowdPool.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace Engine {

namespace {

constexpr std::uint32_t NO_OWNER = std::numeric_limits<std::uint32_t>::max();

void FreeCrowd(dtCrowd* crowd) {
    dtFreeCrowd(crowd);
}

}  // namespace

void NavCrowdPool::FillCrowdParams(const NavAgentParams& a, dtCrowdAgentParams& p) {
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
    p.obstacleAvoidanceType =
        static_cast<unsigned char>(std::max(0, static_cast<int>(a.quality) - 1));
    p.queryFilterType = 0;
}

void NavCrowdPool::ConfigureAvoidance(dtCrowd& crowd) {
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

NavCrowdPool::NavCrowdPool(dtNavMesh& nav, int initialCapacity, float minRadius, MovedHandler moved)
    : _nav(nav),
      _crowd(nullptr, &FreeCrowd),
      _initialCapacity(std::max(8, initialCapacity)),
      _minRadius(minRadius),
      _moved(std::move(moved)) {}

NavCrowdPool::~NavCrowdPool() = default;

dtCrowdAgent& NavCrowdPool::Agent(int slot) {
    return *_crowd->getEditableAgent(slot);
}
const dtCrowdAgent& NavCrowdPool::Agent(int slot) const {
    return *_crowd->getAgent(slot);
}

int NavCrowdPool::Add(const float* position, const NavAgentParams& params, std::uint32_t owner) {
    if (!_crowd)
        Grow(_initialCapacity, std::max(_minRadius, params.radius));
    else if (params.radius > _radius)
        Grow(_capacity, params.radius);
    dtCrowdAgentParams p;
    FillCrowdParams(params, p);
    int slot = _crowd->addAgent(position, &p);
    if (slot < 0) {
        Grow(_capacity * 2, _radius);
        slot = _crowd->addAgent(position, &p);
        if (slot < 0) throw std::runtime_error("NavCrowdPool: agent could not be added");
    }
    _owner[static_cast<std::size_t>(slot)] = owner;
    return slot;
}

void NavCrowdPool::Remove(int slot) {
    _crowd->removeAgent(slot);
    _owner[static_cast<std::size_t>(slot)] = NO_OWNER;
}

void NavCrowdPool::SetParams(int slot, const NavAgentParams& params) {
    dtCrowdAgentParams p;
    FillCrowdParams(params, p);
    _crowd->updateAgentParameters(slot, &p);
}

void NavCrowdPool::ResetTarget(int slot) {
    _crowd->resetMoveTarget(slot);
}

void NavCrowdPool::Update(float dt) {
    if (_crowd) _crowd->update(dt, nullptr);
}

void NavCrowdPool::Grow(int capacity, float radius) {
    std::unique_ptr<dtCrowd, void (*)(dtCrowd*)> fresh(dtAllocCrowd(), &FreeCrowd);
    if (!fresh || !fresh->init(capacity, radius, &_nav))
        throw std::runtime_error("NavCrowdPool: crowd initialisation failed");
    ConfigureAvoidance(*fresh);
    std::vector<std::uint32_t> owner(static_cast<std::size_t>(capacity), NO_OWNER);
    // dtCrowd has a fixed size: move every agent, with its corridor and motion, across.
    for (int slot = 0; slot < _capacity; ++slot) {
        const std::uint32_t who = _owner[static_cast<std::size_t>(slot)];
        if (who == NO_OWNER) continue;
        const dtCrowdAgent* old = _crowd->getAgent(slot);
        const int ni = fresh->addAgent(old->npos, &old->params);
        if (ni < 0) throw std::runtime_error("NavCrowdPool: agent lost while growing");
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
        owner[static_cast<std::size_t>(ni)] = who;
        if (ni != slot) _moved(who, ni);
    }
    _crowd = std::move(fresh);
    _owner = std::move(owner);
    _capacity = capacity;
    _radius = radius;
}

}  // namespace Engine
