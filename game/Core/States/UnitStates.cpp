/*
 * Moves a unit between looking for a foe and fighting it. The states share their data through the
 * unit: a search stores TargetEnemy and then switches to the attack state, and EnemyAttackState
 * switches back once the target is gone or has no health left.
 */
#include "game/Core/States/UnitStates.h"

#include <glm/geometric.hpp>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "game/Core/Units/UnitBattleStatsConfig.h"
#include "game/Core/Units/UnitBehaviour.h"
#include "game/Core/Units/UnitFactory.h"

namespace Korvane::Core {
namespace {

// Null when the unit has no factory or no foe is found; both searches treat the two cases alike.
UnitBehaviour* ChooseFoe(UnitBehaviour& unit) {
    UnitFactory* factory = unit.Factory();
    return factory ? factory->FindNearestFoe(unit, unit.BattleConfig().SearchRange) : nullptr;
}

float GetDistance(const UnitBehaviour& from, const UnitBehaviour& to) {
    return glm::distance(from.Position(), to.Position());
}

}  // namespace

void PlayerSearchState::Update() {
    UnitBehaviour* target = _unit->TargetEnemy.Get();
    if (target && target->IsAlive()) return;
    UnitBehaviour* foe = ChooseFoe(*_unit);
    if (!foe) {
        // With no foe, the unit's own position becomes its target, so it holds its ground.
        _unit->SetTarget(_unit->Position());
        return;
    }
    _unit->TargetEnemy = foe;
    _unit->SetState(_unit->AttackStatePtr());
}

void EnemySearchState::Update() {
    UnitBehaviour* target = _unit->TargetEnemy.Get();
    if (target && target->IsAlive()) {
        // Only drops the target; a new foe is sought on the next Update.
        if (GetDistance(*_unit, *target) > _unit->BattleConfig().SearchRange)
            _unit->TargetEnemy.Reset();
        return;
    }
    UnitBehaviour* foe = ChooseFoe(*_unit);
    if (!foe) {
        // Without a foe, the enemy heads for its destination again.
        _unit->SetTarget(_unit->Destination());
        return;
    }
    _unit->TargetEnemy = foe;
    _unit->SetState(_unit->AttackStatePtr());
}

void EnemyAttackState::Update() {
    UnitBehaviour* target = _unit->TargetEnemy.Get();
    if (!target || target->Health() <= 0.0f) {
        _unit->SetState(_unit->SearchStatePtr());
        return;
    }
    float d = GetDistance(*_unit, *target);
    float attackRange = _unit->BattleConfig().AttackRange;
    if (_unit->gameObject().Name() == "NinjaTPose(Clone)")
        Engine::Log::Info(
            Engine::Format("{0}: {1}, {2}", _unit->gameObject().Name(), d, attackRange));
    // A distance equal to the range already counts as in reach. Beyond it the target's position is
    // set anew on each Update, so the chase follows a moving target.
    if (d > attackRange) {
        _unit->SetTarget(target->Position());
        return;
    }
    // Halts the unit where it stands before it strikes.
    _unit->SetTarget(_unit->Position());
    _unit->TryAttack();
    // TryAttack may have killed the target; its object stays until the end of the frame.
    glm::vec3 toTarget = target->Position() - _unit->Position();
    // Height is dropped so the unit turns without tilting; directly above or below the target no
    // direction remains and the old facing is kept.
    toTarget.y = 0.0f;
    if (glm::length(toTarget) > 1e-5f) _unit->transform().LookAt(_unit->Position() + toTarget);
}

}  // namespace Korvane::Core
