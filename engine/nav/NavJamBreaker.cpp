/*
 * Decides per agent and per step whether it may squeeze through a crowd. Each slot runs a small
 * state machine in Track: FREE leads to SHOVING or straight to SLIPPING, SHOVING leads to
 * SLIPPING, and enough headway or a thinner crowd resets it to FREE. BeginStep must copy the
 * phases before the first Track of a step, because InThrong judges neighbours by that copy and not
 * by phases being changed.
 */
#include "engine/nav/NavJamBreaker.h"

#include "engine/nav/NavCrowdAgents.h"

namespace Engine {

void NavJamBreaker::Resize(std::size_t slots) {
    // Slots already in use keep their state; added ones start FREE with no time counted.
    _anchor.resize(slots);
    _stillSeconds.resize(slots, 0.0f);
    _phase.resize(slots, FREE);
    _was.resize(slots, FREE);
}

void NavJamBreaker::Reset(std::size_t i, const glm::vec2& position) {
    _anchor[i] = position;
    _stillSeconds[i] = 0.0f;
    _phase[i] = FREE;
}

bool NavJamBreaker::Hemmed(const NavCrowdAgents& agents, std::size_t i, const glm::vec3& desired) {
    const NavAgentParams& params = agents.slots[i]->params;
    const float speed = params.speed;
    // Compares squares to spare a root: 0.25 is one half squared, so at top speed 4 a desired
    // speed under 2 does not count as wanting to walk.
    if (!params.squeezeWhenJammed || speed <= 0.0f ||
        desired.x * desired.x + desired.z * desired.z < 0.25f * speed * speed)
        return false;
    const glm::vec2 at(agents.pos[i].x, agents.pos[i].z);
    const int* nei = &agents.neighbours[i * NavCrowdAgents::MAX_NEIGHBOURS];
    int close = 0;
    for (int k = 0; k < agents.neighbourCount[i]; ++k) {
        const NavCrowdAgents::Seen& o = agents.seen[static_cast<std::size_t>(nei[k])];
        const glm::vec2 d = o.pos - at;
        const float limit = CROWD_DISTANCE * (o.radius + agents.radius[i]);
        close += glm::dot(d, d) < limit * limit ? 1 : 0;
    }
    return close >= CROWDED;
}

bool NavJamBreaker::InThrong(const NavCrowdAgents& agents, std::size_t i) const {
    const int* nei = &agents.neighbours[i * NavCrowdAgents::MAX_NEIGHBOURS];
    int squeezing = 0;
    for (int k = 0; k < agents.neighbourCount[i]; ++k)
        squeezing += _was[static_cast<std::size_t>(nei[k])] != FREE ? 1 : 0;
    return squeezing >= THRONG;
}

bool NavJamBreaker::Track(const NavCrowdAgents& agents, std::size_t i, const glm::vec3& desired,
                          float dt) {
    const glm::vec2 at(agents.pos[i].x, agents.pos[i].z);
    const glm::vec2 moved = at - _anchor[i];
    // A free agent with top speed 4 must get 4 * 0.25 = 1 unit from its anchor to count as moving;
    // one already squeezing must cover the fixed distance.
    const float headway =
        _phase[i] != FREE ? FREE_DISTANCE : JAM_SECONDS * agents.slots[i]->params.speed;
    if (glm::dot(moved, moved) >= headway * headway || !Hemmed(agents, i, desired)) {
        Reset(i, at);
        return false;
    }
    _stillSeconds[i] += dt;
    switch (_phase[i]) {
        case FREE:
            if (_stillSeconds[i] < JAM_SECONDS) return false;
            _phase[i] = InThrong(agents, i) ? SLIPPING : SHOVING;
            break;
        case SHOVING:
            if (_stillSeconds[i] < SHOVE_SECONDS) return true;
            _phase[i] = SLIPPING;
            break;
        case SLIPPING:
            return true;
    }
    // Reached only on a change of phase: clock and anchor restart, so the new phase measures its
    // own time and distance.
    _stillSeconds[i] = 0.0f;
    _anchor[i] = at;
    return true;
}

}  // namespace Engine
