/*
 * Ties a component's enabled time to an agent in the world's crowd. While _id is 0 there is no
 * such agent, and calls work on the values kept here, which the next enable hands to the crowd.
 */
#include "engine/nav/NavAgent.h"

#include "engine/nav/NavWorld.h"
#include "engine/scene/GameObject.h"

namespace Engine {

// Id, world and slot are left at their defaults, so a copy never shares the other's crowd agent.
NavAgent::NavAgent(const NavAgent& other)
    : Component(other),
      _params(other._params),
      _destination(other._destination),
      _hasDestination(other._hasDestination),
      _updateRotation(other._updateRotation) {}

void NavAgent::OnEnable() {
    _world = &NavWorld::Current();
    _facedVelocity = glm::vec3(0.0f);
    _id = _world->Crowd().AddAgent(transform().Position(), _params);
    _world->Register(*this);
    if (_hasDestination) _world->Crowd().SetDestination(_id, _destination);
}

void NavAgent::OnDisable() {
    if (!_id) return;
    if (NavWorld* world = Runtime::Current().FindService<NavWorld>()) {
        // Read before RemoveAgent, after which the id finds nothing; the next enable resumes this
        // point.
        if (world->Crowd().HasDestination(_id)) _destination = world->Crowd().Destination(_id);
        world->Crowd().RemoveAgent(_id);
        world->Unregister(*this);
    }
    _id = 0;
    _world = nullptr;
}

bool NavAgent::SetDestination(const glm::vec3& destination) {
    if (!_id) {
        _destination = destination;
        _hasDestination = true;
        return false;
    }
    // A refused point leaves the previous destination in force, here and in the crowd.
    if (!_world->Crowd().SetDestination(_id, destination)) return false;
    _destination = destination;
    _hasDestination = true;
    return true;
}

glm::vec3 NavAgent::Destination() const {
    if (_id) return _world->Crowd().Destination(_id);
    return _hasDestination ? _destination : transform().Position();
}

void NavAgent::ResetPath() {
    _hasDestination = false;
    if (_id) _world->Crowd().ResetPath(_id);
}

void NavAgent::Warp(const glm::vec3& position) {
    if (!_id) {
        transform().SetPosition(position);
        return;
    }
    NavCrowd& crowd = _world->Crowd();
    crowd.Warp(_id, position);
    // Read back from the crowd, which may have snapped the point to walkable ground.
    transform().SetPosition(crowd.Position(_id));
}

glm::vec3 NavAgent::Velocity() const {
    return _id ? _world->Crowd().Velocity(_id) : glm::vec3(0.0f);
}

bool NavAgent::IsOnNavMesh() const {
    return _id && _world->Crowd().IsOnMesh(_id);
}

bool NavAgent::PathPending() const {
    return _id && _world->Crowd().PathPending(_id);
}

void NavAgent::ApplyParams() {
    if (_id) _world->Crowd().SetParams(_id, _params);
}

}  // namespace Engine
