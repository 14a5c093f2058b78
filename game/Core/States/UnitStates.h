#pragma once
// The behaviour states of units: searching for a foe, fighting it, and the final poses.

#include "game/Core/States/IUnitState.h"

namespace Korvane::Core {

class UnitBehaviour;

/// Base of the states bound to one unit.
class UnitState : public IUnitState {
public:
    explicit UnitState(UnitBehaviour& unit) : _unit(&unit) {}

protected:
    UnitBehaviour* _unit;
};

/// Finds a foe; stays in place when there is none.
class PlayerSearchState final : public UnitState {
public:
    using UnitState::UnitState;
    void Update() override;
};

/// Finds a foe; walks to the unit's final destination when there is none.
class EnemySearchState final : public UnitState {
public:
    using UnitState::UnitState;
    void Update() override;
};

/// Chases the target and strikes it when within attack range.
class EnemyAttackState final : public UnitState {
public:
    using UnitState::UnitState;
    void Update() override;
};

class EmptyState final : public UnitState {
public:
    using UnitState::UnitState;
    void Update() override {}
};

class VictoryState final : public UnitState {
public:
    using UnitState::UnitState;
    void Update() override {}
};

class DefeatState final : public UnitState {
public:
    using UnitState::UnitState;
    void Update() override {}
};

}  // namespace Korvane::Core
