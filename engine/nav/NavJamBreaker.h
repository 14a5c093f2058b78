#pragma once
// Lets crowd agents hemmed in by a dense crowd squeeze past the agents around them.

#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace Engine {

struct NavCrowdAgents;

/// An agent is hemmed in while it wants to walk (its desired speed, before separation, at least
/// half its top speed) and at least `CROWDED` of its neighbours stand within `CROWD_DISTANCE`
/// times their radii summed. Hemmed in, it is jammed once it has not got as far from where it
/// last made headway as its top speed would take it in `JAM_SECONDS` (distance walked, not its
/// velocity: being pushed to and fro is no headway). Jammed, it squeezes (gives way to no other
/// agent and is not pushed off them, but still keeps off walls) until it has walked
/// `FREE_DISTANCE` or is hemmed in no more. Arrived, stopping, held or uncrowded agents, and
/// those not let squeeze (`NavAgentParams::squeezeWhenJammed`, off by default), are never
/// jammed, so walks that flow are untouched. Each agent's state is written only by its own
/// steering, so the outcome does not depend on the thread count.
class NavJamBreaker {
public:
    static constexpr float JAM_SECONDS = 0.25f;
    static constexpr float FREE_DISTANCE = 1.75f;
    static constexpr int CROWDED = 6;
    static constexpr float CROWD_DISTANCE = 2.25f;
    /// The share of two radii summed a pair with a squeezing agent is pushed apart to.
    static constexpr float SQUEEZE_RADIUS = 0.01f;

    void Resize(std::size_t slots);
    /// Agent `i` starts afresh at `position`.
    void Reset(std::size_t i, const glm::vec2& position);
    /// Agent `i` of `agents`, its neighbours found, wants to walk at `desired`: tracks its headway
    /// and returns whether it squeezes this step.
    bool Track(const NavCrowdAgents& agents, std::size_t i, const glm::vec3& desired, float dt);
    bool Squeezing(std::size_t i) const { return _squeeze[i] != 0; }
    /// How far apart agents `i` and `j`, `radii` summed, are pushed.
    float PushDistance(std::size_t i, std::size_t j, float radii) const {
        return (_squeeze[i] | _squeeze[j]) ? radii * SQUEEZE_RADIUS : radii;
    }

private:
    static bool Hemmed(const NavCrowdAgents& agents, std::size_t i, const glm::vec3& desired);

    std::vector<glm::vec2> _anchor;  // where it last made headway (or began to squeeze)
    std::vector<float> _stillSeconds;
    std::vector<std::uint8_t> _squeeze;
};

}  // namespace Engine
