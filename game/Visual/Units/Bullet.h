#pragma once
// A projectile flying from where it was created to its target in about 1 / Speed seconds,
// whatever the distance, and gone on arrival.
//
// It is removed when it comes within two steps of the target, as soon as a step carries it to
// or past the target (a fast bullet would otherwise overshoot and fly on for ever), and at the
// latest after Lifetime seconds (one never given a target).

#include <glm/vec3.hpp>

#include "game/Visual/Units/UnitAttackEffect.h"

namespace Korvane::Visual {

class Bullet : public UnitAttackEffect {
public:
    /// Share of the whole flight covered per second.
    float Speed = 4.0f;
    /// Seconds of game time after which the bullet goes in any case.
    float Lifetime = 3.0f;

    void Init(const glm::vec3& target) override;
    const glm::vec3& TargetPosition() const { return _targetPosition; }

protected:
    void Update() override;

private:
    glm::vec3 _targetPosition{0.0f};
    glm::vec3 _direction{0.0f};
    float _flown = 0.0f;  // share of the flight done
    float _age = 0.0f;
    bool _done = false;
};

}  // namespace Korvane::Visual
