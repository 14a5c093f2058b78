#pragma once
// The concrete unit classes; each makes its search and attack states when created.

#include "game/Core/Units/UnitBehaviour.h"

namespace Korvane::Core {

/// Never searches or attacks: stands where it was placed and takes damage.
class Barricade : public UnitBehaviour {
protected:
    void MakeStates() override;
};

class MeleePlayer : public UnitBehaviour {
protected:
    void MakeStates() override;
};

class MeleeEnemy : public UnitBehaviour {
protected:
    void MakeStates() override;
};

/// A player unit whose attacks also splash the enemies around its target.
class Tank : public UnitBehaviour {
public:
    /// World units; strictly nearer enemies take the splash.
    float SplashRange = 3.0f;
    /// A factor of the tank's damage (1 = full damage).
    float SplashDamagePercent = 0.5f;

protected:
    void MakeStates() override;
    void ApplyDamageEffects() override;
};

}  // namespace Korvane::Core
