/*
 * Keeps a character walking: a random waypoint becomes the agent's destination at start, and a new
 * one is drawn whenever the character comes within the arrival radius. Init has to fill the
 * waypoint list before Start runs, because Start already draws from it.
 */
#include "game/Benchmark/StickmanMovement.h"

#include <stdexcept>

#include <stdexcept>

#include "engine/core/Errors.h"
#include "engine/core/Format.h"
#include "engine/core/Random.h"

namespace Korvane::Benchmark {

void StickmanMovement::Init(const std::vector<Engine::Ref<Engine::GameObject>>& waypoints) {
    _waypoints = waypoints;
}

void StickmanMovement::Start() {
    _agent = GetComponent<Engine::NavAgent>();
    if (!_agent) throw Engine::SetupError("StickmanMovement: no NavAgent on " + Owner().Name());
    _agent->SetDestination(RandomWaypoint());
}

void StickmanMovement::Update() {
    if (!_agent) return;
    // Drawing the waypoint just reached does no harm: the distance is still small, so a later
    // Update draws again.
    if (glm::distance(_agent->Destination(), transform().Position()) < DistanceToWaypont)
        _agent->SetDestination(RandomWaypoint());
}

glm::vec3 StickmanMovement::RandomWaypoint() const {
    const int index = Engine::Random::Range(0, static_cast<int>(_waypoints.size()));
    // An empty list ends here whatever was drawn, since no index is below a size of 0.
    if (index < 0 || static_cast<std::size_t>(index) >= _waypoints.size())
        throw std::out_of_range(
            Engine::Format("StickmanMovement: waypoint index {0} is out of range ({1} waypoints)",
                           index, _waypoints.size()));
    const Engine::Ref<Engine::GameObject>& waypoint = _waypoints[static_cast<std::size_t>(index)];
    if (!waypoint) throw Engine::SetupError("StickmanMovement: a waypoint is missing");
    return waypoint->transform().Position();
}

}  // namespace Korvane::Benchmark
