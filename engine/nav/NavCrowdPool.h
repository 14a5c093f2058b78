#pragma once
// A dtCrowd that grows: when it is full a crowd twice the size takes over every agent.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/nav/NavAgentParams.h"

class dtCrowd;
class dtNavMesh;
struct dtCrowdAgent;
struct dtCrowdAgentParams;

namespace Engine {

class NavCrowdPool {
public:
    /// Called for every agent that moved to another slot: (owner, new slot).
    using MovedHandler = std::function<void(std::uint32_t owner, int slot)>;

    /// `minRadius`: the crowd is laid out for agents up to this radius (a wider one regrows it).
    NavCrowdPool(dtNavMesh& nav, int initialCapacity, float minRadius, MovedHandler moved);
    ~NavCrowdPool();
    NavCrowdPool(const NavCrowdPool&) = delete;
    NavCrowdPool& operator=(const NavCrowdPool&) = delete;

    /// The dtCrowd parameters an agent of `params` runs with (for comparisons with dtCrowd).
    static void FillCrowdParams(const NavAgentParams& params, dtCrowdAgentParams& out);
    /// Sets the Low, Medium and High obstacle-avoidance configurations on a crowd.
    static void ConfigureAvoidance(dtCrowd& crowd);

    /// A new agent at a point on the mesh, for `owner`; returns its slot.
    int Add(const float* position, const NavAgentParams& params, std::uint32_t owner);
    void Remove(int slot);
    void SetParams(int slot, const NavAgentParams& params);
    /// Whether an agent of this radius fits the crowd's layout without regrowing.
    bool Fits(float radius) const { return _crowd && radius <= _radius; }

    dtCrowdAgent& Agent(int slot);
    const dtCrowdAgent& Agent(int slot) const;
    void ResetTarget(int slot);
    void Update(float dt);

    int Capacity() const { return _capacity; }

private:
    void Grow(int capacity, float radius);

    dtNavMesh& _nav;
    std::unique_ptr<dtCrowd, void (*)(dtCrowd*)> _crowd;
    std::vector<std::uint32_t> _owner;  // per slot
    int _capacity = 0;
    int _initialCapacity;
    float _radius = 0.0f;
    float _minRadius;
    MovedHandler _moved;
};

}  // namespace Engine
