/*
 * Tracks how far an agent gets along its desired direction and, when it stalls behind a neighbour,
 * swaps its desired velocity for one turned aside. The state lives in the slot's stall between
 * steps: an anchor, a clock and the sidestep flag. Neighbours and their seen positions must be up
 * to date before the call.
 */
#include "engine/nav/NavSidestep.h"

#include <cmath>

#include "engine/nav/NavCrowdAgents.h"

namespace Engine {

namespace {
// The turn, worked out once rather than behind a guard on every agent's every step.
const float SIDESTEP_TURN = NavSidestep::TURN_DEGREES * 3.14159265f / 180.0f;
const float SIDESTEP_COS = std::cos(SIDESTEP_TURN), SIDESTEP_SIN = std::sin(SIDESTEP_TURN);
}  // namespace

glm::vec3 NavSidestep::Steer(NavCrowdAgents& agents, std::size_t i, const glm::vec3& desired,
                             float dt) {
    NavCrowdSlot& s = *agents.slots[i];
    NavStall& stall = s.stall;
    const float speed = s.params.speed;
    const glm::vec2 at(agents.pos[i].x, agents.pos[i].z);
    const glm::vec2 want(desired.x, desired.z);
    const float wantSq = glm::dot(want, want);
    // Below half speed the agent counts as not walking: at speed 4, a desired speed under 2
    // restarts the anchor and clock.
    if (!s.params.sidestepWhenStalled || wantSq < 0.25f * speed * speed) {
        stall = {at, 0.0f, false};
        return desired;
    }
    // Headway is progress along the way it wants to go.
    const float headway = stall.sidestep ? FREE_DISTANCE : HEADWAY;
    stall.seconds += dt;
    // Scaling the threshold by the length of want saves normalizing it. A zero want that gets this
    // far also passes, as 0 >= 0, so the division below never sees a zero length.
    if (glm::dot(at - stall.anchor, want) >= headway * std::sqrt(wantSq) ||
        (stall.sidestep && stall.seconds >= SIDESTEP_SECONDS)) {
        stall = {at, 0.0f, false};
        return desired;
    }
    if (!stall.sidestep && stall.seconds < STALL_SECONDS) return desired;

    const glm::vec2 dir = want / std::sqrt(wantSq);
    const int* nei = &agents.neighbours[i * NavCrowdAgents::MAX_NEIGHBOURS];
    bool blocked = false;
    for (int k = 0; k < agents.neighbourCount[i] && !blocked; ++k) {
        const NavCrowdAgents::Seen& o = agents.seen[static_cast<std::size_t>(nei[k])];
        const glm::vec2 rel = o.pos - at;
        const float d = glm::length(rel);
        // In front means anywhere in the half plane ahead. With two radii of 0.5 a neighbour
        // blocks up to 1.5 away; one at the same point has no direction and is ignored.
        blocked = d >= 1e-4f && glm::dot(rel, dir) > 0.0f &&
                  d <= BLOCK_DISTANCE * (o.radius + agents.radius[i]);
    }
    // The clock keeps running while nobody blocks, so an agent already stalled turns as soon as a
    // neighbour gets in front.
    if (!blocked) return desired;
    if (!stall.sidestep) {
        // Anchor and clock restart here so that the free distance and the time limit are measured
        // from the start of the turn.
        stall.sidestep = true;
        stall.anchor = at;
        stall.seconds = 0.0f;
    }
    // To the right, as the avoidance's own tie-break turns (NavOrcaSolver).
    const float c = SIDESTEP_COS, sn = SIDESTEP_SIN;
    // In (x, z), a direction of (0, 1) becomes about (0.87, 0.5), then is scaled to full speed.
    const glm::vec2 side = glm::vec2(c * dir.x + sn * dir.y, -sn * dir.x + c * dir.y) * speed;
    return {side.x, 0.0f, side.y};
}

}  // namespace Engine
