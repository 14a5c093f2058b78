/*
 * Computes a unit's health and damage from its level and win streak, both through one shared
 * exponential formula.
 */
#include "game/Core/Units/UnitBattleStatsConfig.h"

#include <cmath>

namespace Korvane::Core {

// Level 1 gives the plain base. Base 100, progression 1.1, level 3, multiplier 0.1 and two wins
// give 121 * 1.2 = 145.2.
float UnitBattleStatsConfig::GetHealth(int level, int winsInARow) const {
    return CalculateProgression(BaseHealth, HealthProgression, static_cast<float>(level - 1)) *
           (1.0f + HealthWinsInARowMultiplier * static_cast<float>(winsInARow));
}

float UnitBattleStatsConfig::GetDamage(int level, int winsInARow) const {
    return CalculateProgression(BaseDamage, DamageProgression, static_cast<float>(level - 1)) *
           (1.0f + DamageWinsInARowMultiplier * static_cast<float>(winsInARow));
}

float UnitBattleStatsConfig::CalculateProgression(float baseValue, float progression, float power) {
    return baseValue * std::pow(progression, power);
}

}  // namespace Korvane::Core
