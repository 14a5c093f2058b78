/*
 * Gives each unit class its search and attack states, each bound to the unit by reference, and
 * adds the tank's area damage. The tank's states are of the same kinds as the melee player's, so
 * its splash comes only from the ApplyDamageEffects override.
 */
#include "game/Core/Units/UnitClasses.h"

#include <glm/geometric.hpp>

#include "game/Core/States/UnitStates.h"
#include "game/Core/Units/UnitFactory.h"

namespace Korvane::Core {

void Barricade::MakeStates() {
    _searchState = std::make_shared<EmptyState>(*this);
    _attackState = std::make_shared<EmptyState>(*this);
}

void MeleePlayer::MakeStates() {
    _searchState = std::make_shared<PlayerSearchState>(*this);
    _attackState = std::make_shared<EnemyAttackState>(*this);
}

void MeleeEnemy::MakeStates() {
    _searchState = std::make_shared<EnemySearchState>(*this);
    _attackState = std::make_shared<EnemyAttackState>(*this);
}

void Tank::MakeStates() {
    _searchState = std::make_shared<PlayerSearchState>(*this);
    _attackState = std::make_shared<EnemyAttackState>(*this);
}

void Tank::ApplyDamageEffects() {
    UnitBehaviour* target = TargetEnemy.Get();
    if (!target || !Factory()) return;
    glm::vec3 center = target->Position();
    // Fixed before any damage: deaths shrink the registry.
    std::vector<UnitBehaviour*> splashed;
    // A registered target is at distance 0 from the centre, so it takes the splash too when
    // SplashRange is positive. With a damage of 10 and the default factor 0.5, each enemy nearer
    // than 3 units takes 5.
    for (UnitBehaviour* unit : Factory()->Units())
        if (unit->Team() == Team::Enemy && glm::distance(unit->Position(), center) < SplashRange)
            splashed.push_back(unit);
    float splash = Damage() * SplashDamagePercent;
    for (UnitBehaviour* unit : splashed)
        unit->ApplyDamage(splash, false);
}

}  // namespace Korvane::Core
