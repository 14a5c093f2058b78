#pragma once
// A benchmark character that wanders between random waypoints on the navigation mesh.

#include <vector>

#include "engine/nav/NavAgent.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace Korvane::Benchmark {

class StickmanMovement : public Engine::Component {
public:
    /// Arrival radius, world units.
    float DistanceToWaypont = 1.0f;

    void Init(const std::vector<Engine::Ref<Engine::GameObject>>& waypoints);

protected:
    void Start() override;
    void Update() override;

private:
    /// A uniformly drawn waypoint's position; throws std::out_of_range when there are none.
    glm::vec3 RandomWaypoint() const;

    std::vector<Engine::Ref<Engine::GameObject>> _waypoints;
    Engine::NavAgent* _agent = nullptr;
};

}  // namespace Korvane::Benchmark
