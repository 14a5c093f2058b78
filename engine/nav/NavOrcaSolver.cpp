/*
 * Turns walls and neighbouring agents into half-planes of allowed velocities and picks the allowed
 * velocity closest to the wanted one. Begin clears the state for one agent, then walls are added,
 * then agents, and Solve runs last; the walls must form the front of _lines because the fallback
 * holds that front part fixed. SolvePlanes handles the normal case, and SolveLeastBad takes over
 * from the first line that could not be kept. Agents are also remembered as given, so that Solve
 * can rebuild their lines with shorter horizons.
 */
#include "engine/nav/NavOrcaSolver.h"

#include <algorithm>
#include <cmath>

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
glm::vec2 KeepRight(const glm::vec2& d) {
    // Cosine and sine of the angle, so the length is unchanged. The turn is clockwise: (1, 0)
    // becomes about (0.995, -0.0998).
    constexpr float C = 0.9950042f, S = 0.0998334f;  // 0.1 radians
    return {C * d.x + S * d.y, -S * d.x + C * d.y};
}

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
}

void NavOrcaSolver::Push(const Line& line) {
    if (_count < MAX_LINES) _lines[static_cast<std::size_t>(_count++)] = line;
}

void NavOrcaSolver::AddWall(const glm::vec2& a, const glm::vec2& b, float margin,
                            float timeHorizon) {
    // Also true of a wall added after an agent's line, which is ignored: counting it in _walls
    // would make that agent line count as a wall.
    if (_count != _walls) return;  // walls go before agents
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
    // With dist 1.5, margin 0.5 and a horizon of 2, the agent may approach at 0.5. Inside the
    // margin the sign flips and it must back away: dist 0.3 demands 0.1 outwards.
    line.point = -n * ((dist - margin) / timeHorizon);
    line.direction = glm::vec2(n.y, -n.x);
    Push(line);
    _walls = _count;
}

void NavOrcaSolver::AddAgent(const glm::vec2& position, const glm::vec2& velocity, float radius,
                             float timeHorizon, float resolveTime) {
    const Neighbour n{position, velocity, radius, timeHorizon, resolveTime};
    if (_agentCount < MAX_LINES) _agents[static_cast<std::size_t>(_agentCount++)] = n;
    AddAgentLine(n, 1.0f);
}

// Only the avoidance horizon is scaled; an overlapping pair uses resolveTime and gets the same
// line again.
void NavOrcaSolver::AddAgentLine(const Neighbour& n, float horizonScale) {
    const float timeHorizon = n.timeHorizon * horizonScale, resolveTime = n.resolveTime;
    const glm::vec2 relPos = n.position - _position;
    const glm::vec2 relVel = _velocity - n.velocity;
    const float distSq = glm::dot(relPos, relPos);
    const float r = _radius + n.radius;
    const float rSq = r * r;
    Line line;
    glm::vec2 u;
    if (distSq > rSq) {
        const float invTau = 1.0f / timeHorizon;
        // Offset of the relative velocity from the centre of the cut-off circle, whose radius is r
        // / timeHorizon.
        const glm::vec2 w = relVel - invTau * relPos;
        const float wLenSq = glm::dot(w, w);
        const float dot1 = glm::dot(w, relPos);
        // A zero w gives dot1 = 0 and fails this test, so the division by wLen below is never by
        // zero.
        if (dot1 < 0.0f && dot1 * dot1 > rSq * wLenSq) {
            // Nearest the cut-off circle.
            const float wLen = std::sqrt(wLenSq);
            const glm::vec2 unitW = KeepRight(w / wLen);
            line.direction = glm::vec2(unitW.y, -unitW.x);
            // For relPos (4, 0), r 1, horizon 2 and relVel (1.8, 0), w is (-0.2, 0) and u has
            // length 0.5 - 0.2 = 0.3, of which this agent takes 0.15.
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
        // Without a direction to part in, this neighbour adds no line.
        if (wLen <= ORCA_EPSILON) return;
        const glm::vec2 unitW = KeepRight(w / wLen);
        line.direction = glm::vec2(unitW.y, -unitW.x);
        u = (r * inv - wLen) * unitW;
    }
    line.point = _velocity + 0.5f * u;
    Push(line);
}

glm::vec2 NavOrcaSolver::Solve(const glm::vec2& preferred, float maxSpeed, bool edgeOutOfStalls) {
    glm::vec2 v = SolveLines(preferred, maxSpeed);
    const float wantSq = glm::dot(preferred, preferred);
    const float walkingSq = WALKING_SHARE * WALKING_SHARE * maxSpeed * maxSpeed;
    // At a top speed of 2 and a wanted speed of 1.5, the agent counts as walking (over 1) and as
    // stalled below 0.3. Without agents there is no horizon to shorten, as walls keep theirs.
    if (edgeOutOfStalls && _agentCount > 0 && wantSq > walkingSq &&
        glm::dot(v, v) < CRAWL_SHARE * CRAWL_SHARE * wantSq) {
        // Drops the agent lines but keeps the walls in front.
        _count = _walls;
        for (int k = 0; k < _agentCount; ++k)
            AddAgentLine(_agents[static_cast<std::size_t>(k)], STALLED_HORIZON);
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
