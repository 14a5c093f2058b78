#pragma once
// One crowd agent's steering for a step: where it wants to go, and how it keeps clear.

#include <cstddef>
#include <cstdint>

#include "engine/nav/NavCrowdAgents.h"

class dtNavMeshQuery;
class dtQueryFilter;

namespace Engine {

class NavNeighbourGrid;
class NavOrcaSolver;

/// Plans each agent from the agents' state as the step began: neighbours from the grid, the
/// corridor's next corners, a desired velocity (turn anticipation, slowing at the end,
/// separation), a reciprocal avoidance velocity, then acceleration. Each call writes only the
/// agent's own data, so agents may be planned on any thread in any order.
class NavSteering {
public:
    static constexpr float SEPARATION_WEIGHT = 2.0f;

    NavSteering(NavCrowdAgents& agents, const NavNeighbourGrid& grid, const dtQueryFilter& filter)
        : _a(agents), _grid(grid), _filter(filter) {}

    /// Plans agent `i` (writes its nextPos, nextVel, dvel, neighbours and corners). `frame`
    /// staggers the look-ups over agents.
    void Plan(std::size_t i, dtNavMeshQuery& query, NavOrcaSolver& solver, float dt,
              std::uint64_t frame);
    /// One round of pushing agent `i` off overlapping neighbours (reads pos, writes nextPos);
    /// whether it moved.
    bool Separate(std::size_t i);
    /// Whether agent `i` or one of its neighbours moved in the last push round.
    bool NearPushed(std::size_t i) const;
    /// The desired velocity with the neighbours' push added, at most `speed`.
    static glm::vec3 Separated(const glm::vec3& desired, const glm::vec2& push, float speed);

private:
    NavCrowdAgents& _a;
    const NavNeighbourGrid& _grid;
    const dtQueryFilter& _filter;
};

}  // namespace Engine
