#pragma once
// A shot or impact made when a unit attacks: created at the shooting point, then told where
// the target stands. Only a picture: the damage was dealt already.

#include <glm/vec3.hpp>

#include "engine/scene/Component.h"

namespace Korvane::Visual {

class UnitAttackEffect : public Engine::Component {
public:
    /// Called once, right after the effect was created.
    virtual void Init(const glm::vec3& target) = 0;
};

}  // namespace Korvane::Visual
