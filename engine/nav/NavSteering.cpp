#include "engine/nav/NavSteering.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>

#include "engine/nav/NavNeighbourGrid.h"
#include "engine/nav/NavOrcaSolver.h"
#include "engine/nav/NavSidestep.h"

namespace Engine {

namespace {

constexpr float STEER_COLLISION_RESOLVE_FACTOR = 0.7f;
constexpr float SEPARATION_WEIGHT = NavSteering::SEPARATION_WEIGHT;

/// What each quality spends on avoidance. Longer horizons and more neighbours were measured
/// too: in dense crowds they over-constrain the solver and leave more agents stuck.
struct QualityTuning {
    int neighbours;
    float horizon;      // seconds ahead other agents are avoided
    float wallHorizon;  // seconds ahead walls are
    bool walls;
    int refreshEvery;     // steps between neighbour searches (staggered)
    int cornersEvery;     // steps between corner searches (and whenever the next corner is near)
    int visibilityEvery;  // steps between looks for shortcuts along the corridor
};
constexpr QualityTuning TUNING[] = {
    {0, 1.0f, 0.5f, true, 4, 4, 8},   // None: not in this pool
    {6, 1.0f, 0.5f, true, 4, 8, 16},  // Low: corners and shortcuts looked for half as often
    {8, 1.0f, 0.5f, true, 4, 4, 8},   // Medium: more neighbours
    {8, 1.0f, 0.5f, true, 2, 2, 8},   // High: and looks around twice as often
};

const QualityTuning& TuningOf(NavAvoidanceQuality q) {
    return TUNING[static_cast<int>(q)];
}

glm::vec2 SteerFlat(const glm::vec3& v) {
    return {v.x, v.z};
}

/// Shortcuts the corridor towards `target` where the way is clear (as dtCrowd does); whether
/// the corridor changed. The shortcut replaces at most the 32 polygons of the ray at its start.
bool Shortcut(dtPathCorridor& corridor, const float* target, float range, dtNavMeshQuery& q,
              const dtQueryFilter& filter) {
    constexpr int SHORTCUT_POLYS = 32;
    dtPolyRef before[SHORTCUT_POLYS];
    const int count = corridor.getPathCount(), n = std::min(count, SHORTCUT_POLYS);
    std::copy_n(corridor.getPath(), n, before);
    corridor.optimizePathVisibility(target, range, &q, &filter);
    return corridor.getPathCount() != count || !std::equal(before, before + n, corridor.getPath());
}

}  // namespace

void NavSteering::Plan(std::size_t i, dtNavMeshQuery& q, NavOrcaSolver& solver, float dt,
                       std::uint64_t frame) {
    NavCrowdSlot& s = *_a.slots[i];
    const NavAgentParams& p = s.params;
    const QualityTuning& tune = TuningOf(p.quality);
    const glm::vec3 pos = _a.pos[i];
    const float range = p.radius * 12.0f;
    const dtQueryFilter& filter = _filter;

    // Neighbours: the nearest few within range, at a similar height, looked for anew every few
    // steps (staggered); in between the same neighbours are followed where they are now.
    int* nei = &_a.neighbours[i * NavCrowdAgents::MAX_NEIGHBOURS];
    int count = _a.neighbourCount[i];
    if (s.fresh || (frame + i) % static_cast<std::uint64_t>(tune.refreshEvery) == 0) {
        float distSq[NavCrowdAgents::MAX_NEIGHBOURS];
        const float height = p.height;
        count = _grid.Nearest(
            SteerFlat(pos), range, static_cast<int>(i), tune.neighbours, nei, distSq, [&](int j) {
                const NavCrowdAgents::Seen& o = _a.seen[static_cast<std::size_t>(j)];
                return std::fabs(o.y - pos.y) < (height + o.height) * 0.5f;
            });
    } else {
        int kept = 0;
        for (int k = 0; k < count; ++k)
            if (_a.use[static_cast<std::size_t>(nei[k])]) nei[kept++] = nei[k];
        count = kept;
    }
    _a.neighbourCount[i] = static_cast<std::uint8_t>(count);

    if (tune.walls && dtVdist2DSqr(&pos.x, s.boundary.getCenter()) > dtSqr(range * 0.25f))
        s.boundary.update(s.corridor.getFirstPoly(), &pos.x, range, &q, &filter);

    // The corridor's next corners: they stay put while the agent walks towards the first, so
    // they are looked for every few steps (staggered) and whenever that corner is near.
    glm::vec3 dvel(0.0f);
    bool squeeze = false;  // jam breaker: jammed, it squeezes past its neighbours
    if (s.hasTarget) {
        const float nearCorner =
            std::max(p.radius, p.speed * dt * 2.0f * static_cast<float>(tune.cornersEvery));
        if (s.fresh || s.cornerCount == 0 ||
            (frame + i) % static_cast<std::uint64_t>(tune.cornersEvery) == 0 ||
            dtVdist2DSqr(&pos.x, s.cornerVerts) < nearCorner * nearCorner) {
            // An agent standing still on an unchanged corridor has the corners it had.
            if (!s.cornersCurrent) {
                dtPolyRef polys[3];
                s.cornerCount =
                    s.corridor.findCorners(s.cornerVerts, s.cornerFlags, polys, 3, &q, &filter);
                s.cornersCurrent = true;
            }
            if (s.cornerCount > 0 &&
                (frame + i) % static_cast<std::uint64_t>(tune.visibilityEvery) == 0) {
                const float* target = &s.cornerVerts[std::min(1, s.cornerCount - 1) * 3];
                // A shortcut moves the corners: walking on to the old ones until the next
                // look-up would bend the way it just straightened.
                if (Shortcut(s.corridor, target, p.radius * 30.0f, q, filter)) {
                    dtPolyRef polys[3];
                    s.cornerCount =
                        s.corridor.findCorners(s.cornerVerts, s.cornerFlags, polys, 3, &q, &filter);
                }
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
            glm::vec2 d0 = SteerFlat(c0 - pos), d1 = SteerFlat(c1 - pos);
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
                toGoal = std::min(slowDown,
                                  glm::length(SteerFlat(glm::vec3(s.cornerVerts[last * 3], 0.0f,
                                                                  s.cornerVerts[last * 3 + 2]) -
                                                        pos)));
            dir *= p.speed * toGoal / slowDown;
            dvel = glm::vec3(dir.x, 0.0f, dir.y);
        }
        squeeze = _a.jams.Track(_a, i, dvel, dt);  // jam breaker
        // Separation from the neighbours (a squeezer keeps to its way).
        float weights = 0.0f;
        glm::vec2 disp(0.0f);
        for (int k = 0; k < count && !squeeze; ++k) {
            const glm::vec2 diff = SteerFlat(pos) - _a.seen[static_cast<std::size_t>(nei[k])].pos;
            const float dSq = glm::dot(diff, diff);
            if (dSq < 0.00001f || dSq > range * range) continue;
            const float dist = std::sqrt(dSq);
            const float t = dist / range;
            disp += diff * (SEPARATION_WEIGHT * (1.0f - t * t) / dist);
            weights += 1.0f;
        }
        if (weights > 0.0001f) dvel = Separated(dvel, disp / weights, p.speed);
        if (!squeeze) dvel = NavSidestep::Steer(_a, i, dvel, dt);
        _a.dvel[i] = dvel;
    } else {
        dvel = _a.dvel[i];
        s.stall = {};
        _a.jams.Reset(i, SteerFlat(pos));  // jam breaker: not walking, not jammed
    }

    // Avoidance: a velocity near the desired one that keeps clear of walls and neighbours.
    glm::vec3 nvel = dvel;
    solver.Begin(SteerFlat(pos), SteerFlat(_a.vel[i]), p.radius);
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
    for (int k = 0; k < count && !squeeze; ++k) {  // jam breaker: a squeezer gives way to none
        const NavCrowdAgents::Seen& o = _a.seen[static_cast<std::size_t>(nei[k])];
        solver.AddAgent(o.pos, o.vel, o.radius, tune.horizon, 0.25f);
    }
    if (solver.ConstraintCount() > 0) {
        // stall: agents that sidestep stalls also edge out of crawls; the game's units, which do
        // not, play as before
        const glm::vec2 v = solver.Solve(SteerFlat(dvel), p.speed, p.sidestepWhenStalled);
        nvel = glm::vec3(v.x, 0.0f, v.y);
    }

    // Acceleration, then the step.
    glm::vec3 vel = _a.vel[i];
    glm::vec3 dv = nvel - vel;
    const float ds = glm::length(dv), maxDelta = p.acceleration * dt;
    if (ds > maxDelta) dv *= maxDelta / ds;
    vel += dv;
    if (glm::length(vel) > 0.0001f)
        _a.nextPos[i] = pos + vel * dt;
    else {
        vel = glm::vec3(0.0f);
        _a.nextPos[i] = pos;
    }
    _a.nextVel[i] = vel;
}

glm::vec3 NavSteering::Separated(const glm::vec3& desired, const glm::vec2& push, float speed) {
    // Back to the walking speed, no slower: dtCrowd scales by the squared ratio, which slows an
    // agent merely brushed aside (pushed off its way at 1.9 units a second by a neighbour 1.2
    // away, it kept 88 % of its speed).
    glm::vec3 v = desired + glm::vec3(push.x, 0.0f, push.y);
    const float speedSq = glm::dot(v, v);
    if (speedSq > speed * speed) v *= speed / std::sqrt(speedSq);
    return v;
}

bool NavSteering::NearPushed(std::size_t i) const {
    if (_a.pushed[i]) return true;
    const int* nei = &_a.neighbours[i * NavCrowdAgents::MAX_NEIGHBOURS];
    for (int k = 0; k < _a.neighbourCount[i]; ++k)
        if (_a.pushed[static_cast<std::size_t>(nei[k])]) return true;
    return false;
}

bool NavSteering::Separate(std::size_t i) {
    // One round of pushing overlapping neighbours apart (reads _a.pos, writes _a.nextPos).
    const glm::vec3 pos = _a.pos[i];
    const int* nei = &_a.neighbours[i * NavCrowdAgents::MAX_NEIGHBOURS];
    glm::vec2 disp(0.0f);
    float weights = 0.0f;
    for (int k = 0; k < _a.neighbourCount[i]; ++k) {
        const std::size_t j = static_cast<std::size_t>(nei[k]);
        glm::vec2 diff = SteerFlat(pos - _a.pos[j]);
        const float r = _a.jams.PushDistance(i, j, _a.radius[i] + _a.radius[j]);  // jam breaker
        float dist = glm::dot(diff, diff);
        if (dist > r * r) continue;
        dist = std::sqrt(dist);
        float pen;
        if (dist < 0.0001f) {
            // On top of each other: part sideways, each to its own side.
            const glm::vec3& d = _a.dvel[i];
            diff = i > j ? glm::vec2(-d.z, d.x) : glm::vec2(d.z, -d.x);
            pen = 0.01f;
        } else {
            pen = (1.0f / dist) * ((r - dist) * 0.5f) * STEER_COLLISION_RESOLVE_FACTOR;
        }
        disp += diff * pen;
        weights += 1.0f;
    }
    if (weights > 0.0001f) disp /= weights;
    _a.nextPos[i] = pos + glm::vec3(disp.x, 0.0f, disp.y);
    return disp.x != 0.0f || disp.y != 0.0f;
}

}  // namespace Engine
