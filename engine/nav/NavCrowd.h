#pragma once
// The world's moving agents: crowd-steered ones (NavCrowdPool), path followers beside them.

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/nav/NavAgentParams.h"
#include "engine/nav/NavCrowdPool.h"
#include "engine/nav/NavPathFollower.h"
#include "engine/nav/NavPathQueue.h"
#include "engine/nav/NavWorkers.h"

class dtPathCorridor;

namespace Engine {

class NavMesh;

/// Slot index and generation; 0 is never an agent.
using NavAgentId = std::uint64_t;

struct NavCrowdSettings {
    /// Crowd slots at first; the crowd doubles whenever it is full.
    int initialCapacity = 128;
    /// Node expansions of path searches per Update, shared by all agents, and as many more as
    /// `pathNodesPerRequest` for every request waiting (a search on open ground visits 30-150).
    int pathNodesPerUpdate = 4096;
    int pathNodesPerRequest = 128;
    /// Path followers (quality None) refresh their corridor every this many updates,
    /// staggered, and at every corner.
    int followerRefreshUpdates = 8;
    /// How far from a requested point the walkable point may be, world units (x-z and y).
    glm::vec3 placementExtents{2.0f, 4.0f, 2.0f};
    /// Worker threads for the crowd update (1: the calling thread only); results do not depend on
    /// it.
    int threads = 1;
};

class NavCrowd {
public:
    NavCrowd(NavMesh& mesh, const NavCrowdSettings& settings = {});
    ~NavCrowd();
    NavCrowd(const NavCrowd&) = delete;
    NavCrowd& operator=(const NavCrowd&) = delete;

    /// An agent at the walkable point nearest `position`; if there is none yet it waits
    /// (standing) until the mesh under it appears.
    NavAgentId AddAgent(const glm::vec3& position, const NavAgentParams& params);
    void RemoveAgent(NavAgentId id);
    bool Contains(NavAgentId id) const;

    /// Walks to the walkable point nearest `destination`; false (and nothing changes) when no
    /// walkable point lies within the placement extents.
    bool SetDestination(NavAgentId id, const glm::vec3& destination);
    /// Forgets the destination; the agent slows to a stop.
    void ResetPath(NavAgentId id);
    /// Puts the agent at `position` at once, keeping its destination.
    void Warp(NavAgentId id, const glm::vec3& position);
    void SetParams(NavAgentId id, const NavAgentParams& params);
    const NavAgentParams& Params(NavAgentId id) const;

    glm::vec3 Position(NavAgentId id) const;
    glm::vec3 Velocity(NavAgentId id) const;
    /// Position and velocity in one look-up (zero for an unknown id).
    void Motion(NavAgentId id, glm::vec3& position, glm::vec3& velocity) const;
    /// The walkable point it walks to (the requested point snapped to the mesh).
    glm::vec3 Destination(NavAgentId id) const;
    bool HasDestination(NavAgentId id) const;
    bool PathPending(NavAgentId id) const;
    /// Whether the agent stands on the mesh (false while it waits for ground under it).
    bool IsOnMesh(NavAgentId id) const;

    /// Paths, crowd steering and path following for `dt` seconds.
    void Update(float dt);

    /// Worker threads for Update (clamped to at least 1); results do not depend on it.
    void SetThreads(int threads);
    int Threads() const;

    /// The threads the update runs on, for work alongside it that must not depend on their count.
    NavWorkers& Workers() { return _workers; }

    int AgentCount() const { return _agentCount; }
    int CrowdCapacity() const { return _pool.Capacity(); }
    NavPathQueue& Paths() { return _paths; }

private:
    struct Agent;

    Agent* Find(NavAgentId id);
    const Agent* Find(NavAgentId id) const;
    NavAgentId IdOf(std::size_t index) const;
    bool Place(std::size_t index);
    void Unplace(Agent& agent);
    void RequestPath(std::size_t index);
    dtPathCorridor& CorridorOf(Agent& agent);
    bool PathStart(std::uint64_t key, unsigned int& ref, glm::vec3& pos);
    void ApplyPath(const NavPathQueue::Result& r);
    void RevalidatePaths();
    void UpdateFollowers(float dt);
    void RefreshFollower(NavPathFollower& f);
    void AfterRefresh(NavPathFollower& f, NavPathFollower::Refresh refresh);

    NavMesh& _mesh;
    NavCrowdSettings _settings;
    NavPathQueue _paths;
    NavWorkers _workers;
    NavCrowdPool _pool;
    std::vector<Agent> _agents;
    std::vector<std::size_t> _freeSlots;
    std::vector<std::unique_ptr<NavPathFollower>> _followers;
    std::vector<NavPathFollower::Refresh> _followerRefresh;  // by follower, this update
    std::vector<std::size_t> _unplaced;
    std::vector<unsigned int> _splice;
    int _agentCount = 0;
    std::uint64_t _meshRevision = 0;
    bool _groundStale = false;  // tiles were rebuilt since the crowd last stepped
};

}  // namespace Engine
