#pragma once
// An impact effect: jumps to the target and is gone three seconds later.

#include "game/Visual/Units/UnitAttackEffect.h"

namespace Korvane::Visual {

class Explosion : public UnitAttackEffect {
public:
    static constexpr float DESTROY_DELAY = 3.0f;
    void Init(const glm::vec3& target) override;
};

}  // namespace Korvane::Visual
