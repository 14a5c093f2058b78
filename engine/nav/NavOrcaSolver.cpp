#include "engine/nav/NavOrcaSolver.h"

#include <algorithm>
#include <cmath>

// SSE2 on the desktop; the browser build gets the same code as WebAssembly SIMD when compiled
// with -msimd128 -msse2 (Emscripten maps these intrinsics one to one).
#if defined(__SSE2__)
#include <emmintrin.h>
#define KORVANE_ORCA_SIMD 1
#else
#define KORVANE_ORCA_SIMD 0
#endif

namespace Engine {

namespace {

constexpr float ORCA_EPSILON = 1e-5f;

// Positive when b lies counter-clockwise of a. With a line's unit direction as a and (point - v)
// as b, it is how far v lies on the forbidden side; zero or less means the line is kept.
float Det(const glm::vec2& a, const glm::vec2& b) {
    return a.x * b.y - a.y * b.x;
}

using OrcaLine = NavOrcaSolver::Line;

/// Turns a direction by a few degrees, the same way for every agent. Two agents meeting exactly
/// head-on would otherwise only slow down until both stand still; turned alike (each seeing
/// the other mirrored), they sidestep to opposite sides and pass.
constexpr float KEEP_RIGHT_COS = 0.9950042f, KEEP_RIGHT_SIN = 0.0998334f;  // 0.1 radians
glm::vec2 KeepRight(const glm::vec2& d) {
    constexpr float C = KEEP_RIGHT_COS, S = KEEP_RIGHT_SIN;
    return {C * d.x + S * d.y, -S * d.x + C * d.y};
}

#if KORVANE_ORCA_SIMD
__m128 Select(__m128 mask, __m128 ifTrue, __m128 ifFalse) {
    return _mm_or_ps(_mm_and_ps(mask, ifTrue), _mm_andnot_ps(mask, ifFalse));
}
__m128 Negate(__m128 v) {
    return _mm_xor_ps(v, _mm_set1_ps(-0.0f));
}
#endif

/// Best point on line `i` that keeps lines [0, i); false when none does.
bool SolveOnLine(const OrcaLine* lines, int i, float radius, const glm::vec2& opt, bool dirOpt,
                 glm::vec2& result) {
    // Solves |point + t * direction| = radius for t, which gives the stretch of the line inside
    // the speed circle. For point (3, 0), direction (0, 1) and radius 5, disc is 16 and t runs
    // from -4 to 4.
    const float dot = glm::dot(lines[i].point, lines[i].direction);
    const float disc = dot * dot + radius * radius - glm::dot(lines[i].point, lines[i].point);
    if (disc < 0.0f) return false;  // the speed circle misses the line
    const float root = std::sqrt(disc);
    float tLeft = -dot - root, tRight = -dot + root;
    for (int j = 0; j < i; ++j) {
        const float denom = Det(lines[i].direction, lines[j].direction);
        const float numer = Det(lines[j].direction, lines[i].point - lines[j].point);
        if (std::fabs(denom) <= ORCA_EPSILON) {
            if (numer < 0.0f) return false;  // parallel, and on the wrong side of it
            continue;
        }
        // Where line i crosses line j. The sign of denom tells which end of the stretch line j
        // cuts off; once the ends pass each other, nothing on line i is left.
        const float t = numer / denom;
        if (denom >= 0.0f)
            tRight = std::min(tRight, t);
        else
            tLeft = std::max(tLeft, t);
        if (tLeft > tRight) return false;
    }
    float t;
    // With dirOpt, opt is a direction to go as far as possible in, so the best point is one end of
    // the stretch. Otherwise opt is a velocity, and its projection on the line is clamped to the
    // stretch.
    if (dirOpt)
        t = glm::dot(opt, lines[i].direction) > 0.0f ? tRight : tLeft;
    else
        t = std::clamp(glm::dot(lines[i].direction, opt - lines[i].point), tLeft, tRight);
    result = lines[i].point + t * lines[i].direction;
    return true;
}

/// Incremental 2D linear program; returns how many lines it satisfied (all of them: `count`).
int SolvePlanes(const OrcaLine* lines, int count, float radius, const glm::vec2& opt, bool dirOpt,
                glm::vec2& result) {
    // With dirOpt, opt must have unit length for this to land on the speed circle.
    if (dirOpt)
        result = opt * radius;
    else if (glm::dot(opt, opt) > radius * radius)
        result = glm::normalize(opt) * radius;
    else
        result = opt;
    for (int i = 0; i < count; ++i) {
        // A line that already holds changes nothing. If it is broken, the new best point must lie
        // on the line itself, so only the lines before it need checking again.
        if (Det(lines[i].direction, lines[i].point - result) <= 0.0f) continue;
        const glm::vec2 before = result;
        if (!SolveOnLine(lines, i, radius, opt, dirOpt, result)) {
            result = before;
            return i;
        }
    }
    return count;
}

/// When no velocity keeps every agent line: the one that breaks them least (walls held).
void SolveLeastBad(const OrcaLine* lines, int count, int walls, int first, float radius,
                   glm::vec2& result) {
    // The largest breach accepted so far; lines broken by no more than this are passed over.
    float distance = 0.0f;
    // Large enough, since at most i lines are written and i stays below count, which Push caps at
    // MAX_LINES.
    OrcaLine projected[NavOrcaSolver::MAX_LINES];
    for (int i = first; i < count; ++i) {
        if (Det(lines[i].direction, lines[i].point - result) <= distance) continue;
        int n = 0;
        for (int j = 0; j < walls; ++j)
            projected[n++] = lines[j];
        // Each earlier agent line is replaced by the line along which it and line i are broken
        // equally. Its left side holds the velocities that break line j no more than line i.
        for (int j = walls; j < i; ++j) {
            OrcaLine line;
            const float det = Det(lines[i].direction, lines[j].direction);
            if (std::fabs(det) <= ORCA_EPSILON) {
                // Same direction: the difference between the two breaches is the same everywhere,
                // so there is no dividing line. Opposite directions share the breach midway
                // between them.
                if (glm::dot(lines[i].direction, lines[j].direction) > 0.0f) continue;
                line.point = 0.5f * (lines[i].point + lines[j].point);
            } else {
                line.point = lines[i].point +
                             (Det(lines[j].direction, lines[i].point - lines[j].point) / det) *
                                 lines[i].direction;
            }
            const glm::vec2 d = lines[j].direction - lines[i].direction;
            const float len = glm::length(d);
            if (len <= ORCA_EPSILON) continue;
            line.direction = d / len;
            projected[n++] = line;
        }
        const glm::vec2 before = result;
        // Points straight into the allowed side of line i, so the solve reduces its breach as far
        // as the projected lines let it.
        const glm::vec2 inward(-lines[i].direction.y, lines[i].direction.x);
        if (SolvePlanes(projected, n, radius, inward, true, result) < n) result = before;
        distance = Det(lines[i].direction, lines[i].point - result);
    }
}

}  // namespace

void NavOrcaSolver::Begin(const glm::vec2& position, const glm::vec2& velocity, float radius) {
    _position = position;
    _velocity = velocity;
    _radius = radius;
    _count = 0;
    _walls = 0;
    _agentCount = 0;
    _agentLines = false;
}

void NavOrcaSolver::Push(const Line& line) {
    if (_count < MAX_LINES) _lines[static_cast<std::size_t>(_count++)] = line;
}

void NavOrcaSolver::AddWall(const glm::vec2& a, const glm::vec2& b, float margin,
                            float timeHorizon) {
    if (_agentCount > 0) return;  // walls go before agents
    const glm::vec2 ab = b - a;
    const float lenSq = glm::dot(ab, ab);
    const float t =
        lenSq > 0.0f ? std::clamp(glm::dot(_position - a, ab) / lenSq, 0.0f, 1.0f) : 0.0f;
    const glm::vec2 away = _position - (a + t * ab);
    const float dist = glm::length(away);
    // On the line itself the side is unknown; the mesh keeps the agent off the wall then.
    if (dist <= 1e-4f) return;
    const glm::vec2 n = away / dist;
    // No faster towards the wall than covers the gap in the horizon.
    Line line;
    line.point = -n * ((dist - margin) / timeHorizon);
    line.direction = glm::vec2(n.y, -n.x);
    Push(line);
    _walls = _count;
}

int NavOrcaSolver::ConstraintCount() {
    if (!_agentLines) {
        AddAgentLines(1.0f);
        _agentLines = true;
    }
    return _count;
}

void NavOrcaSolver::AddAgentLines(float horizonScale) {
    int k = 0;
#if KORVANE_ORCA_SIMD
    if (!_scalar)
        for (; k + 4 <= _agentCount; k += 4)
            AddAgentLines4(k, horizonScale);
#endif
    for (; k < _agentCount; ++k)
        AddAgentLine(k, horizonScale);
}

void NavOrcaSolver::AddAgentLine(int k, float horizonScale) {
    const std::size_t a = static_cast<std::size_t>(k);
    const float timeHorizon = _agents.timeHorizon[a] * horizonScale;
    const float resolveTime = _agents.resolveTime[a];
    const glm::vec2 relPos = glm::vec2(_agents.px[a], _agents.py[a]) - _position;
    const glm::vec2 relVel = _velocity - glm::vec2(_agents.vx[a], _agents.vy[a]);
    const float distSq = glm::dot(relPos, relPos);
    const float r = _radius + _agents.radius[a];
    const float rSq = r * r;
    Line line;
    glm::vec2 u;
    if (distSq > rSq) {
        const float invTau = 1.0f / timeHorizon;
        const glm::vec2 w = relVel - invTau * relPos;
        const float wLenSq = glm::dot(w, w);
        const float dot1 = glm::dot(w, relPos);
        if (dot1 < 0.0f && dot1 * dot1 > rSq * wLenSq) {
            // Nearest the cut-off circle.
            const float wLen = std::sqrt(wLenSq);
            const glm::vec2 unitW = KeepRight(w / wLen);
            line.direction = glm::vec2(unitW.y, -unitW.x);
            u = (r * invTau - wLen) * unitW;
        } else {
            // Nearest one of the cone's legs.
            const float leg = std::sqrt(distSq - rSq);
            if (Det(relPos, w) > 0.0f)
                line.direction =
                    glm::vec2(relPos.x * leg - relPos.y * r, relPos.x * r + relPos.y * leg) /
                    distSq;
            else
                line.direction =
                    -glm::vec2(relPos.x * leg + relPos.y * r, -relPos.x * r + relPos.y * leg) /
                    distSq;
            u = glm::dot(relVel, line.direction) * line.direction - relVel;
        }
    } else {
        // Already overlapping: part within resolveTime.
        const float inv = 1.0f / resolveTime;
        const glm::vec2 w = relVel - inv * relPos;
        const float wLen = glm::length(w);
        if (wLen <= ORCA_EPSILON) return;
        const glm::vec2 unitW = KeepRight(w / wLen);
        line.direction = glm::vec2(unitW.y, -unitW.x);
        u = (r * inv - wLen) * unitW;
    }
    line.point = _velocity + 0.5f * u;
    Push(line);
}

#if KORVANE_ORCA_SIMD
void NavOrcaSolver::AddAgentLines4(int k, float horizonScale) {
    // AddAgentLine for four neighbours at once: every branch is worked out in every lane and the
    // lane's own is picked, with the same operations in the same order (no fused multiply-add),
    // so each line comes out bit for bit as the scalar one.
    const std::size_t a = static_cast<std::size_t>(k);
    const __m128 zero = _mm_setzero_ps(), one = _mm_set1_ps(1.0f);
    const __m128 relPosX = _mm_sub_ps(_mm_load_ps(&_agents.px[a]), _mm_set1_ps(_position.x));
    const __m128 relPosY = _mm_sub_ps(_mm_load_ps(&_agents.py[a]), _mm_set1_ps(_position.y));
    const __m128 relVelX = _mm_sub_ps(_mm_set1_ps(_velocity.x), _mm_load_ps(&_agents.vx[a]));
    const __m128 relVelY = _mm_sub_ps(_mm_set1_ps(_velocity.y), _mm_load_ps(&_agents.vy[a]));
    const __m128 distSq = _mm_add_ps(_mm_mul_ps(relPosX, relPosX), _mm_mul_ps(relPosY, relPosY));
    const __m128 r = _mm_add_ps(_mm_set1_ps(_radius), _mm_load_ps(&_agents.radius[a]));
    const __m128 rSq = _mm_mul_ps(r, r);
    const __m128 apart = _mm_cmpgt_ps(distSq, rSq);
    const __m128 tau = _mm_mul_ps(_mm_load_ps(&_agents.timeHorizon[a]), _mm_set1_ps(horizonScale));
    const __m128 inv =
        Select(apart, _mm_div_ps(one, tau), _mm_div_ps(one, _mm_load_ps(&_agents.resolveTime[a])));
    const __m128 wX = _mm_sub_ps(relVelX, _mm_mul_ps(inv, relPosX));
    const __m128 wY = _mm_sub_ps(relVelY, _mm_mul_ps(inv, relPosY));
    const __m128 wLenSq = _mm_add_ps(_mm_mul_ps(wX, wX), _mm_mul_ps(wY, wY));
    const __m128 dot1 = _mm_add_ps(_mm_mul_ps(wX, relPosX), _mm_mul_ps(wY, relPosY));
    const __m128 overlapping = _mm_andnot_ps(apart, _mm_cmpeq_ps(zero, zero));
    const __m128 circle = _mm_or_ps(
        overlapping, _mm_and_ps(_mm_cmplt_ps(dot1, zero),
                                _mm_cmpgt_ps(_mm_mul_ps(dot1, dot1), _mm_mul_ps(rSq, wLenSq))));

    // The cut-off circle (and overlapping pairs).
    const __m128 wLen = _mm_sqrt_ps(wLenSq);
    const __m128 nX = _mm_div_ps(wX, wLen), nY = _mm_div_ps(wY, wLen);
    const __m128 c = _mm_set1_ps(KEEP_RIGHT_COS), sn = _mm_set1_ps(KEEP_RIGHT_SIN);
    const __m128 unitX = _mm_add_ps(_mm_mul_ps(c, nX), _mm_mul_ps(sn, nY));
    const __m128 unitY = _mm_add_ps(_mm_mul_ps(Negate(sn), nX), _mm_mul_ps(c, nY));
    const __m128 scale = _mm_sub_ps(_mm_mul_ps(r, inv), wLen);
    const __m128 circleDirX = unitY, circleDirY = Negate(unitX);
    const __m128 circleUX = _mm_mul_ps(scale, unitX), circleUY = _mm_mul_ps(scale, unitY);

    // The cone's legs.
    const __m128 leg = _mm_sqrt_ps(_mm_sub_ps(distSq, rSq));
    const __m128 left =
        _mm_cmpgt_ps(_mm_sub_ps(_mm_mul_ps(relPosX, wY), _mm_mul_ps(relPosY, wX)), zero);
    const __m128 leftX =
        _mm_div_ps(_mm_sub_ps(_mm_mul_ps(relPosX, leg), _mm_mul_ps(relPosY, r)), distSq);
    const __m128 leftY =
        _mm_div_ps(_mm_add_ps(_mm_mul_ps(relPosX, r), _mm_mul_ps(relPosY, leg)), distSq);
    const __m128 rightX =
        _mm_div_ps(Negate(_mm_add_ps(_mm_mul_ps(relPosX, leg), _mm_mul_ps(relPosY, r))), distSq);
    const __m128 rightY = _mm_div_ps(
        Negate(_mm_add_ps(_mm_mul_ps(Negate(relPosX), r), _mm_mul_ps(relPosY, leg))), distSq);
    const __m128 legDirX = Select(left, leftX, rightX), legDirY = Select(left, leftY, rightY);
    const __m128 along = _mm_add_ps(_mm_mul_ps(relVelX, legDirX), _mm_mul_ps(relVelY, legDirY));
    const __m128 legUX = _mm_sub_ps(_mm_mul_ps(along, legDirX), relVelX);
    const __m128 legUY = _mm_sub_ps(_mm_mul_ps(along, legDirY), relVelY);

    const __m128 half = _mm_set1_ps(0.5f);
    __m128 pointX =
        _mm_add_ps(_mm_set1_ps(_velocity.x), _mm_mul_ps(half, Select(circle, circleUX, legUX)));
    __m128 pointY =
        _mm_add_ps(_mm_set1_ps(_velocity.y), _mm_mul_ps(half, Select(circle, circleUY, legUY)));
    __m128 dirX = Select(circle, circleDirX, legDirX), dirY = Select(circle, circleDirY, legDirY);
    // An overlapping pair moving exactly apart has no direction to part along: no line.
    const int skip =
        _mm_movemask_ps(_mm_and_ps(overlapping, _mm_cmple_ps(wLen, _mm_set1_ps(ORCA_EPSILON))));
    // Lanes to lines (point x, y, direction x, y each), each written where the next line goes
    // and kept unless skipped.
    _MM_TRANSPOSE4_PS(pointX, pointY, dirX, dirY);
    const __m128 line[4] = {pointX, pointY, dirX, dirY};
    static_assert(sizeof(Line) == sizeof(__m128));
    if (_count + 4 <= MAX_LINES) {
        for (int l = 0; l < 4; ++l) {
            _mm_storeu_ps(&_lines[static_cast<std::size_t>(_count)].point.x, line[l]);
            _count += (skip >> l) & 1 ? 0 : 1;
        }
        return;
    }
    for (int l = 0; l < 4; ++l) {
        if ((skip >> l) & 1) continue;
        alignas(16) float v[4];
        _mm_store_ps(v, line[l]);
        Push({{v[0], v[1]}, {v[2], v[3]}});
    }
}
#endif

glm::vec2 NavOrcaSolver::Solve(const glm::vec2& preferred, float maxSpeed, bool edgeOutOfStalls) {
    ConstraintCount();
    glm::vec2 v = SolveLines(preferred, maxSpeed);
    const float wantSq = glm::dot(preferred, preferred);
    const float walkingSq = WALKING_SHARE * WALKING_SHARE * maxSpeed * maxSpeed;
    if (edgeOutOfStalls && _agentCount > 0 && wantSq > walkingSq &&
        glm::dot(v, v) < CRAWL_SHARE * CRAWL_SHARE * wantSq) {
        _count = _walls;
        AddAgentLines(STALLED_HORIZON);
        v = SolveLines(preferred, maxSpeed);
    }
    return v;
}

glm::vec2 NavOrcaSolver::SolveLines(const glm::vec2& preferred, float maxSpeed) const {
    const OrcaLine* lines = _lines.data();
    glm::vec2 result;
    const int ok = SolvePlanes(lines, _count, maxSpeed, preferred, false, result);
    // Carries on from the velocity SolvePlanes left, which keeps the lines before ok.
    if (ok < _count) SolveLeastBad(lines, _count, _walls, ok, maxSpeed, result);
    return result;
}

}  // namespace Engine
