#pragma once
// Lets a crowd agent stalled behind a neighbour step aside, so two agents face to face pass.

#include <cstddef>

#include <glm/glm.hpp>

namespace Engine {

struct NavCrowdAgents;

/// How long an agent has made no headway along its way, and whether it sidesteps for it.
struct NavStall {
    glm::vec2 anchor{0.0f};  // where it last made headway (or began to sidestep)
    float seconds = 0.0f;
    bool sidestep = false;
};

/// An agent that wants to walk (its desired speed at least half its top speed) is stalled once it
/// has got less than `HEADWAY` further along its desired direction in `STALL_SECONDS` (pushed
/// back or aside is no headway). Stalled with a neighbour in front within `BLOCK_DISTANCE` times
/// their radii summed, it turns its desired velocity `TURN_DEGREES` to the right, at top speed,
/// until it has got `FREE_DISTANCE` along its way or `SIDESTEP_SECONDS` have passed. The
/// avoidance still keeps it off its neighbours; the turn only gives it a way out of the velocity
/// it is pinned to. Two agents stalled face to face both turn right and pass each other. Off
/// unless `NavAgentParams::sidestepWhenStalled`; arrived, stopping and other agents are untouched.
class NavSidestep {
public:
    static constexpr float STALL_SECONDS = 0.75f;
    static constexpr float HEADWAY = 0.5f;
    static constexpr float FREE_DISTANCE = 1.0f;
    static constexpr float SIDESTEP_SECONDS = 1.0f;
    static constexpr float BLOCK_DISTANCE = 1.5f;
    static constexpr float TURN_DEGREES = 60.0f;

    /// Agent `i` of `agents`, its neighbours found, wants to walk at `desired` this step of `dt`
    /// seconds: tracks its headway (in its slot's `stall`) and returns the velocity to steer for.
    static glm::vec3 Steer(NavCrowdAgents& agents, std::size_t i, const glm::vec3& desired,
                           float dt);
};

}  // namespace Engine
