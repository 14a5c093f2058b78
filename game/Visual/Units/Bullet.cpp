/*
 * Moves a projectile by shares of its whole flight and destroys its owner on arrival, on passing
 * the target or at the end of its lifetime.
 */
#include "game/Visual/Units/Bullet.h"

#include <glm/geometric.hpp>

#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"

namespace Korvane::Visual {

void Bullet::Init(const glm::vec3& target) {
    _targetPosition = target;
    // Not normalised: it is the whole path, so Speed 4 and a 0.05 second frame cover a fifth of
    // it.
    _direction = target - transform().Position();
    _flown = 0.0f;
    // The slug points along its flight.
    if (glm::length(_direction) > 1e-4f) transform().LookAt(target);
}

void Bullet::Update() {
    if (_done) return;
    const float dt = Engine::Time::DeltaTime();
    _age += dt;
    const float step = Speed * dt;
    Engine::Transform& t = transform();
    t.SetPosition(t.Position() + step * _direction);
    _flown += step;
    const bool arrived = glm::distance(t.Position(), _targetPosition) < 2.0f * step;
    const bool passed = _flown >= 1.0f && glm::length(_direction) > 0.0f;
    if (arrived || passed || _age >= Lifetime) {
        if (passed) t.SetPosition(_targetPosition);
        // Keeps later updates from moving the bullet or destroying it again.
        _done = true;
        Engine::Destroy(&Owner());
    }
}

}  // namespace Korvane::Visual
