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
/// agent and steers by no separation, but still keeps off walls) until it has walked
/// `FREE_DISTANCE` (afresh from where it begins to slip) or is hemmed in no more, in two
/// phases. First it shoves: pairs with it are still pushed fully apart, so a small cluster
/// makes way and no one overlaps. It slips through (pairs with it are pushed apart only when
/// they all but coincide) once it has shoved for `SHOVE_SECONDS` without walking clear, or at
/// once when at least `THRONG` of its neighbours were squeezing already: a throng cannot make
/// way, and shoving there only costs time.
/// Arrived, stopping, held or uncrowded agents, and those not let squeeze
/// (`NavAgentParams::squeezeWhenJammed`, off by default), are never jammed, so walks that flow
/// are untouched. Each agent's state is written only by its own steering, and its neighbours'
/// are read as they were before the step, so the outcome does not depend on the thread count.
class NavJamBreaker {
public:
    static constexpr float JAM_SECONDS = 0.25f;
    static constexpr float FREE_DISTANCE = 1.75f;
    static constexpr int CROWDED = 6;
    static constexpr float CROWD_DISTANCE = 2.25f;
    /// The share of two radii summed a pair with a slipping agent is pushed apart to.
    static constexpr float SQUEEZE_RADIUS = 0.01f;
    static constexpr float SHOVE_SECONDS = 0.5f;
    static constexpr int THRONG = 3;

    void Resize(std::size_t slots);
    /// Before the agents' steering: who squeezes, as every agent sees it this step.
    void BeginStep() { _was = _phase; }
    /// Agent `i` starts afresh at `position`.
    void Reset(std::size_t i, const glm::vec2& position);
    /// Agent `i` of `agents`, its neighbours found, wants to walk at `desired`: tracks its headway
    /// and returns whether it squeezes this step.
    bool Track(const NavCrowdAgents& agents, std::size_t i, const glm::vec3& desired, float dt);
    bool Squeezing(std::size_t i) const { return _phase[i] != FREE; }
    /// Squeezing, and past the shove: it slips through the others.
    bool Slipping(std::size_t i) const { return _phase[i] == SLIPPING; }
    /// How far apart agents `i` and `j`, `radii` summed, are pushed.
    float PushDistance(std::size_t i, std::size_t j, float radii) const {
        return Slipping(i) || Slipping(j) ? radii * SQUEEZE_RADIUS : radii;
    }

private:
    enum Phase : std::uint8_t { FREE, SHOVING, SLIPPING };

    /// Whether `THRONG` of agent `i`'s neighbours squeezed after the last step.
    bool InThrong(const NavCrowdAgents& agents, std::size_t i) const;
    static bool Hemmed(const NavCrowdAgents& agents, std::size_t i, const glm::vec3& desired);

    std::vector<glm::vec2> _anchor;    // where it last made headway (or began this phase)
    std::vector<float> _stillSeconds;  // in this phase
    std::vector<Phase> _phase;
    std::vector<Phase> _was;  // after the last step: read for the neighbours
};

}  // namespace Engine
