#pragma once
// The crowd-steered agents (qualities Low, Medium, High): their corridors, neighbours and
// velocities, stepped together, optionally on several threads.

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/nav/NavAgentParams.h"
#include "engine/nav/NavCrowdAgents.h"
#include "engine/nav/NavNeighbourGrid.h"
#include "engine/nav/NavSteering.h"
#include "engine/nav/NavWorkers.h"

class dtNavMeshQuery;
class dtPathCorridor;
typedef unsigned int dtPolyRef;

namespace Engine {

class NavMesh;

/// Each step: neighbours from a spatial hash, the corridor's next corners, a desired velocity
/// (turn anticipation, slowing at the end, separation), a reciprocal avoidance velocity
/// (NavOrcaSolver), acceleration, pushing overlapping agents apart, then the corridor moves
/// along the mesh. Every phase reads the previous phase's state and writes only each agent's
/// own, so the outcome does not depend on how many threads share the work.
class NavCrowdPool {
public:
    /// `workers`: the threads (and their queries) the phases run on, shared with the followers.
    NavCrowdPool(const NavMesh& mesh, NavWorkers& workers, int initialCapacity);
    ~NavCrowdPool();
    NavCrowdPool(const NavCrowdPool&) = delete;
    NavCrowdPool& operator=(const NavCrowdPool&) = delete;

    /// A new agent standing on polygon `ref` at `position`, for `owner`; returns its slot.
    int Add(dtPolyRef ref, const glm::vec3& position, const NavAgentParams& params,
            std::uint32_t owner);
    void Remove(int slot);
    void SetParams(int slot, const NavAgentParams& params);

    glm::vec3 Position(int slot) const { return _a.pos[static_cast<std::size_t>(slot)]; }
    glm::vec3 Velocity(int slot) const { return _a.vel[static_cast<std::size_t>(slot)]; }
    bool OnMesh(int slot) const;
    dtPathCorridor& Corridor(int slot);
    /// The corridor was just set to a path to `target` (`partial`: it stops short).
    void SetTarget(int slot, dtPolyRef targetRef, bool partial);
    /// No target: the agent slows to a stop.
    void ResetTarget(int slot);

    /// Steps every agent. `meshChanged`: tiles were rebuilt since the last step.
    void Update(float dt, bool meshChanged);
    /// Owners whose walk needs a new path after the last Update (a partial path nearly walked,
    /// or ground found again under an agent).
    const std::vector<std::uint32_t>& Replans() const { return _replans; }

    int Capacity() const { return static_cast<int>(_a.slots.size()); }

private:
    void Grow(int capacity);
    void CheckGround();
    void OptimizeTopology();
    void MoveOnMesh(std::size_t i, NavWorkerContext& w);
    template <typename Fn>
    void ForEachAgent(Fn&& fn);

    const NavMesh& _mesh;
    NavWorkers& _workers;
    std::vector<int> _free;
    std::vector<std::uint32_t> _replans;
    NavCrowdAgents _a;
    NavNeighbourGrid _grid;
    NavSteering _steering;
    std::uint64_t _frame = 0;
    double _time = 0.0;
    std::size_t _topologyCursor = 0;
    int _active = 0;
};

}  // namespace Engine
