#include "engine/nav/NavCrowdPool.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourLocalBoundary.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourPathCorridor.h>

#include <algorithm>
#include <limits>
#include <new>

#include "engine/nav/NavMesh.h"
#include "engine/nav/NavOrcaSolver.h"

namespace Engine {

namespace {

constexpr int MAX_NEIGHBOURS = 8;
constexpr int CORRIDOR_POLYS = 256;
constexpr int AGENTS_PER_JOB = 128;
constexpr float SEPARATION_WEIGHT = 2.0f;
constexpr float COLLISION_RESOLVE_FACTOR = 0.7f;
constexpr int COLLISION_ITERATIONS = 4;
// Shortcuts along the corridor are looked for every this many steps (staggered over agents).
constexpr int VISIBILITY_EVERY = 8;
constexpr float TOPOLOGY_SECONDS = 0.5f;

/// What each quality spends on avoidance. Longer horizons and more neighbours were measured
/// too: in dense crowds they over-constrain the solver and leave more agents stuck.
struct QualityTuning {
    int neighbours;
    float horizon;      // seconds ahead other agents are avoided
    float wallHorizon;  // seconds ahead walls are
    bool walls;
    int refreshEvery;  // steps between neighbour and corner searches (staggered)
};
constexpr QualityTuning TUNING[] = {
    {0, 1.0f, 0.5f, true, 4},  // None: not in this pool
    {6, 1.0f, 0.5f, true, 4},  // Low
    {8, 1.0f, 0.5f, true, 4},  // Medium: more neighbours
    {8, 1.0f, 0.5f, true, 2},  // High: and looks around twice as often
};

const QualityTuning& TuningOf(NavAvoidanceQuality q) {
    return TUNING[static_cast<int>(q)];
}

glm::vec2 Flat(const glm::vec3& v) {
    return {v.x, v.z};
}

}  // namespace

struct NavCrowdPool::Slot {
    bool active = false;
    bool onMesh = false;
    bool hasTarget = false;
    bool partial = false;
    bool replan = false;       // wants a new path (read after the step)
    bool replanAsked = false;  // the partial path's re-plan was asked for already
    bool fresh = true;         // neighbours and corners to be found this step
    std::uint32_t owner = 0;
    NavAgentParams params;
    dtPolyRef targetRef = 0;
    dtPathCorridor corridor;
    dtLocalBoundary boundary;
    float cornerVerts[9] = {};  // three: standing on one, the corridor prunes it with the start
    unsigned char cornerFlags[3] = {};
    int cornerCount = 0;
    double topologyTime = -1e9;  // when it last looked for a shorter corridor
};

struct NavCrowdPool::Worker {
    dtNavMeshQuery* query = nullptr;
    NavOrcaSolver solver;
    Worker(const dtNavMesh& nav) {
        query = dtAllocNavMeshQuery();
        if (!query || dtStatusFailed(query->init(&nav, 512))) throw std::bad_alloc();
    }
    ~Worker() { dtFreeNavMeshQuery(query); }
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;
};

void NavCrowdPool::FillCrowdParams(const NavAgentParams& a, dtCrowdAgentParams& p) {
    p = dtCrowdAgentParams{};
    p.radius = a.radius;
    p.height = a.height;
    p.maxAcceleration = a.acceleration;
    p.maxSpeed = a.speed;
    p.collisionQueryRange = a.radius * 12.0f;
    p.pathOptimizationRange = a.radius * 30.0f;
    p.separationWeight = SEPARATION_WEIGHT;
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

NavCrowdPool::NavCrowdPool(const NavMesh& mesh, int initialCapacity) : _mesh(mesh) {
    _perWorker.push_back(std::make_unique<Worker>(mesh.Detour()));
    Grow(std::max(8, initialCapacity));
}

NavCrowdPool::~NavCrowdPool() = default;

void NavCrowdPool::Grow(int capacity) {
    const std::size_t from = _slots.size(), to = static_cast<std::size_t>(capacity);
    for (std::size_t i = from; i < to; ++i) {
        _slots.push_back(std::make_unique<Slot>());
        if (!_slots.back()->corridor.init(CORRIDOR_POLYS)) throw std::bad_alloc();
    }
    for (std::size_t i = to; i-- > from;)
        _free.push_back(static_cast<int>(i));
    _use.resize(to, 0);
    _pos.resize(to);
    _vel.resize(to);
    _nextPos.resize(to);
    _nextVel.resize(to);
    _dvel.resize(to);
    _flat.resize(to);
    _radius.resize(to);
    _height.resize(to);
    _neighbours.resize(to * MAX_NEIGHBOURS);
    _neighbourCount.resize(to, 0);
}

int NavCrowdPool::Add(dtPolyRef ref, const glm::vec3& position, const NavAgentParams& params,
                      std::uint32_t owner) {
    if (_free.empty()) Grow(Capacity() * 2);
    const int slot = _free.back();
    _free.pop_back();
    const std::size_t i = static_cast<std::size_t>(slot);
    Slot& s = *_slots[i];
    s.active = true;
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
    s.topologyTime = -1e9;
    _use[i] = s.onMesh ? 1 : 0;
    _pos[i] = position;
    _vel[i] = _dvel[i] = glm::vec3(0.0f);
    _radius[i] = params.radius;
    _height[i] = params.height;
    _neighbourCount[i] = 0;
    ++_active;
    return slot;
}

void NavCrowdPool::Remove(int slot) {
    Slot& s = *_slots[static_cast<std::size_t>(slot)];
    if (!s.active) return;
    s.active = s.onMesh = s.hasTarget = false;
    _use[static_cast<std::size_t>(slot)] = 0;
    _free.push_back(slot);
    --_active;
}

void NavCrowdPool::SetParams(int slot, const NavAgentParams& params) {
    const std::size_t i = static_cast<std::size_t>(slot);
    _slots[i]->params = params;
    _radius[i] = params.radius;
    _height[i] = params.height;
}

bool NavCrowdPool::OnMesh(int slot) const {
    return _slots[static_cast<std::size_t>(slot)]->onMesh;
}

dtPathCorridor& NavCrowdPool::Corridor(int slot) {
    return _slots[static_cast<std::size_t>(slot)]->corridor;
}

void NavCrowdPool::SetTarget(int slot, dtPolyRef targetRef, bool partial) {
    Slot& s = *_slots[static_cast<std::size_t>(slot)];
    s.hasTarget = true;
    s.partial = partial;
    s.replanAsked = false;
    s.targetRef = targetRef;
    s.boundary.reset();
    s.fresh = true;
}

void NavCrowdPool::ResetTarget(int slot) {
    Slot& s = *_slots[static_cast<std::size_t>(slot)];
    s.hasTarget = false;
    s.partial = false;
    s.targetRef = 0;
    _dvel[static_cast<std::size_t>(slot)] = glm::vec3(0.0f);
}

template <typename Fn>
void NavCrowdPool::ForEachAgent(Fn&& fn) {
    const int jobs = (Capacity() + AGENTS_PER_JOB - 1) / AGENTS_PER_JOB;
    const std::size_t n = _slots.size();
    _workers.Run(jobs, [&](int job, int worker) {
        Worker& w = *_perWorker[static_cast<std::size_t>(worker)];
        const std::size_t end = std::min(n, static_cast<std::size_t>(job + 1) * AGENTS_PER_JOB);
        for (std::size_t i = static_cast<std::size_t>(job) * AGENTS_PER_JOB; i < end; ++i)
            fn(i, w);
    });
}

void NavCrowdPool::CheckGround() {
    // Rebuilt tiles renumber their polygons: stand every agent on the ground there now.
    const dtNavMesh& nav = _mesh.Detour();
    for (std::size_t i = 0; i < _slots.size(); ++i) {
        Slot& s = *_slots[i];
        if (!s.active) continue;
        if (s.onMesh && nav.isValidPolyRef(s.corridor.getFirstPoly())) continue;
        const float r = s.params.radius;
        glm::vec3 nearest;
        const dtPolyRef ref =
            _mesh.FindNearestPoly(_pos[i], {r * 2.0f, r * 1.5f, r * 2.0f}, &nearest);
        s.boundary.reset();
        s.fresh = true;
        if (!ref) {
            s.onMesh = false;
            _use[i] = 0;
            _vel[i] = glm::vec3(0.0f);
            continue;
        }
        s.onMesh = true;
        _use[i] = 1;
        s.corridor.reset(ref, &nearest.x);
        _pos[i] = nearest;
        if (s.hasTarget) s.replan = true;
    }
}

void NavCrowdPool::OptimizeTopology() {
    // As dtCrowd: at most one agent a step, and none more often than every half second.
    const std::size_t n = _slots.size();
    const double now = _time;
    for (std::size_t k = 0; k < std::min<std::size_t>(n, 64); ++k) {
        const std::size_t i = _topologyCursor;
        _topologyCursor = (_topologyCursor + 1) % n;
        Slot& s = *_slots[i];
        if (!_use[i] || !s.hasTarget || now - s.topologyTime < TOPOLOGY_SECONDS) continue;
        s.topologyTime = now;
        s.corridor.optimizePathTopology(&_mesh.Query(), &_mesh.Filter());
        s.fresh = true;
        return;
    }
}

void NavCrowdPool::Plan(std::size_t i, Worker& w, float dt) {
    Slot& s = *_slots[i];
    const NavAgentParams& p = s.params;
    const QualityTuning& tune = TuningOf(p.quality);
    const glm::vec3 pos = _pos[i];
    const float range = p.radius * 12.0f;
    dtNavMeshQuery& q = *w.query;
    const dtQueryFilter& filter = _mesh.Filter();

    // Neighbours: the nearest few within range, at a similar height, looked for anew every few
    // steps (staggered); in between the same neighbours are followed where they are now.
    int* nei = &_neighbours[i * MAX_NEIGHBOURS];
    int count = _neighbourCount[i];
    if (s.fresh || (_frame + i) % static_cast<std::uint64_t>(tune.refreshEvery) == 0) {
        float distSq[MAX_NEIGHBOURS];
        const float height = p.height;
        count = _grid.Nearest(
            Flat(pos), range, static_cast<int>(i), tune.neighbours, nei, distSq, [&](int j) {
                const std::size_t jj = static_cast<std::size_t>(j);
                return std::fabs(_pos[jj].y - pos.y) < (height + _height[jj]) * 0.5f;
            });
    } else {
        int kept = 0;
        for (int k = 0; k < count; ++k)
            if (_use[static_cast<std::size_t>(nei[k])]) nei[kept++] = nei[k];
        count = kept;
    }
    _neighbourCount[i] = static_cast<std::uint8_t>(count);

    if (tune.walls && dtVdist2DSqr(&pos.x, s.boundary.getCenter()) > dtSqr(range * 0.25f))
        s.boundary.update(s.corridor.getFirstPoly(), &pos.x, range, &q, &filter);

    // The corridor's next corners: they stay put while the agent walks towards the first, so
    // they are looked for every few steps (staggered) and whenever that corner is near.
    glm::vec3 dvel(0.0f);
    if (s.hasTarget) {
        const float nearCorner =
            std::max(p.radius, p.speed * dt * 2.0f * static_cast<float>(tune.refreshEvery));
        if (s.fresh || s.cornerCount == 0 ||
            (_frame + i) % static_cast<std::uint64_t>(tune.refreshEvery) == 0 ||
            dtVdist2DSqr(&pos.x, s.cornerVerts) < nearCorner * nearCorner) {
            dtPolyRef polys[3];
            s.cornerCount =
                s.corridor.findCorners(s.cornerVerts, s.cornerFlags, polys, 3, &q, &filter);
            if (s.cornerCount > 0 && (_frame + i) % VISIBILITY_EVERY == 0) {
                const float* target = &s.cornerVerts[std::min(1, s.cornerCount - 1) * 3];
                s.corridor.optimizePathVisibility(target, p.radius * 30.0f, &q, &filter);
            }
        }
        if (s.partial && !s.replanAsked && s.corridor.getPathCount() < 10 &&
            s.corridor.getLastPoly() != s.targetRef) {
            s.replan = true;
            s.replanAsked = true;
        }
        if (s.cornerCount > 0) {
            // Turn early towards the corner after next.
            const glm::vec3 c0(s.cornerVerts[0], s.cornerVerts[1], s.cornerVerts[2]);
            const int k = std::min(1, s.cornerCount - 1);
            const glm::vec3 c1(s.cornerVerts[k * 3], s.cornerVerts[k * 3 + 1],
                               s.cornerVerts[k * 3 + 2]);
            glm::vec2 d0 = Flat(c0 - pos), d1 = Flat(c1 - pos);
            const float len0 = glm::length(d0), len1 = glm::length(d1);
            if (len1 > 0.001f) d1 /= len1;
            glm::vec2 dir = d0 - d1 * len0 * 0.5f;
            const float len = glm::length(dir);
            if (len > 1e-6f) dir /= len;
            // Slow down over the last two radii.
            const float slowDown = p.radius * 2.0f;
            const int last = s.cornerCount - 1;
            float toGoal = slowDown;
            if (s.cornerFlags[last] & DT_STRAIGHTPATH_END)
                toGoal =
                    std::min(slowDown, glm::length(Flat(glm::vec3(s.cornerVerts[last * 3], 0.0f,
                                                                  s.cornerVerts[last * 3 + 2]) -
                                                        pos)));
            dir *= p.speed * toGoal / slowDown;
            dvel = glm::vec3(dir.x, 0.0f, dir.y);
        }
        // Separation from the neighbours.
        float weights = 0.0f;
        glm::vec2 disp(0.0f);
        for (int k = 0; k < count; ++k) {
            const glm::vec2 diff = Flat(pos - _pos[static_cast<std::size_t>(nei[k])]);
            const float dSq = glm::dot(diff, diff);
            if (dSq < 0.00001f || dSq > range * range) continue;
            const float dist = std::sqrt(dSq);
            const float t = dist / range;
            disp += diff * (SEPARATION_WEIGHT * (1.0f - t * t) / dist);
            weights += 1.0f;
        }
        if (weights > 0.0001f) {
            dvel += glm::vec3(disp.x, 0.0f, disp.y) / weights;
            const float speedSq = glm::dot(dvel, dvel), want = p.speed * p.speed;
            if (speedSq > want) dvel *= want / speedSq;
        }
        _dvel[i] = dvel;
    } else {
        dvel = _dvel[i];
    }

    // Avoidance: a velocity near the desired one that keeps clear of walls and neighbours.
    glm::vec3 nvel = dvel;
    NavOrcaSolver& solver = w.solver;
    solver.Begin(Flat(pos), Flat(_vel[i]), p.radius);
    if (tune.walls) {
        const float reach = p.speed * tune.wallHorizon + p.radius;
        for (int k = 0; k < s.boundary.getSegmentCount(); ++k) {
            const float* seg = s.boundary.getSegment(k);
            if (dtTriArea2D(&pos.x, seg, seg + 3) < 0.0f) continue;
            float t;
            if (dtDistancePtSegSqr2D(&pos.x, seg, seg + 3, t) > reach * reach) continue;
            solver.AddWall({seg[0], seg[2]}, {seg[3], seg[5]}, 0.05f, tune.wallHorizon);
        }
    }
    for (int k = 0; k < count; ++k) {
        const std::size_t j = static_cast<std::size_t>(nei[k]);
        solver.AddAgent(Flat(_pos[j]), Flat(_vel[j]), _radius[j], tune.horizon, 0.25f);
    }
    if (solver.ConstraintCount() > 0) {
        const glm::vec2 v = solver.Solve(Flat(dvel), p.speed);
        nvel = glm::vec3(v.x, 0.0f, v.y);
    }

    // Acceleration, then the step.
    glm::vec3 vel = _vel[i];
    glm::vec3 dv = nvel - vel;
    const float ds = glm::length(dv), maxDelta = p.acceleration * dt;
    if (ds > maxDelta) dv *= maxDelta / ds;
    vel += dv;
    if (glm::length(vel) > 0.0001f)
        _nextPos[i] = pos + vel * dt;
    else {
        vel = glm::vec3(0.0f);
        _nextPos[i] = pos;
    }
    _nextVel[i] = vel;
}

void NavCrowdPool::Separate(std::size_t i) {
    // One round of pushing overlapping neighbours apart (reads _pos, writes _nextPos).
    const glm::vec3 pos = _pos[i];
    const int* nei = &_neighbours[i * MAX_NEIGHBOURS];
    glm::vec2 disp(0.0f);
    float weights = 0.0f;
    for (int k = 0; k < _neighbourCount[i]; ++k) {
        const std::size_t j = static_cast<std::size_t>(nei[k]);
        glm::vec2 diff = Flat(pos - _pos[j]);
        const float r = _radius[i] + _radius[j];
        float dist = glm::dot(diff, diff);
        if (dist > r * r) continue;
        dist = std::sqrt(dist);
        float pen;
        if (dist < 0.0001f) {
            // On top of each other: part sideways, each to its own side.
            const glm::vec3& d = _dvel[i];
            diff = i > j ? glm::vec2(-d.z, d.x) : glm::vec2(d.z, -d.x);
            pen = 0.01f;
        } else {
            pen = (1.0f / dist) * ((r - dist) * 0.5f) * COLLISION_RESOLVE_FACTOR;
        }
        disp += diff * pen;
        weights += 1.0f;
    }
    if (weights > 0.0001f) disp /= weights;
    _nextPos[i] = pos + glm::vec3(disp.x, 0.0f, disp.y);
}

void NavCrowdPool::MoveOnMesh(std::size_t i, Worker& w) {
    Slot& s = *_slots[i];
    s.fresh = false;
    s.corridor.movePosition(&_pos[i].x, w.query, &_mesh.Filter());
    const float* p = s.corridor.getPos();
    _pos[i] = glm::vec3(p[0], p[1], p[2]);
    if (!s.hasTarget) {
        s.corridor.reset(s.corridor.getFirstPoly(), p);
        s.partial = false;
    }
}

void NavCrowdPool::Update(float dt, bool meshChanged) {
    _replans.clear();
    if (_active == 0) return;
    while (static_cast<int>(_perWorker.size()) < _workers.Threads())
        _perWorker.push_back(std::make_unique<Worker>(_mesh.Detour()));
    if (meshChanged) CheckGround();
    OptimizeTopology();

    float maxRange = 0.0f;
    for (std::size_t i = 0; i < _slots.size(); ++i) {
        if (!_use[i]) continue;
        _flat[i] = Flat(_pos[i]);
        maxRange = std::max(maxRange, _radius[i] * 12.0f);
    }
    _grid.Build(_flat, _use, std::max(0.5f, maxRange / 3.0f));

    // Agents off the mesh or out of the crowd keep their state across the buffer swaps.
    ForEachAgent([&](std::size_t i, Worker& w) {
        if (_use[i]) {
            Plan(i, w, dt);
        } else {
            _nextPos[i] = _pos[i];
            _nextVel[i] = _vel[i];
        }
    });
    std::swap(_pos, _nextPos);
    std::swap(_vel, _nextVel);
    for (int iter = 0; iter < COLLISION_ITERATIONS; ++iter) {
        ForEachAgent([&](std::size_t i, Worker&) {
            if (_use[i])
                Separate(i);
            else
                _nextPos[i] = _pos[i];
        });
        std::swap(_pos, _nextPos);
    }
    ForEachAgent([&](std::size_t i, Worker& w) {
        if (_use[i]) MoveOnMesh(i, w);
    });

    for (std::size_t i = 0; i < _slots.size(); ++i) {
        Slot& s = *_slots[i];
        if (!s.replan) continue;
        s.replan = false;
        if (s.active) _replans.push_back(s.owner);
    }
    ++_frame;
    _time += dt;
}

}  // namespace Engine
