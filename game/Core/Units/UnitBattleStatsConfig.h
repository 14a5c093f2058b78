#pragma once
// The battle tuning of one unit kind: health and damage growth, attack cooldown and ranges.

#include <string>

namespace Korvane::Core {

class UnitBattleStatsConfig {
public:
    std::string Name;  // the asset's name; other assets refer to it by this
    float BaseHealth = 100.0f;
    float HealthProgression = 1.0f;
    float HealthWinsInARowMultiplier = 0.0f;
    float BaseDamage = 10.0f;
    float DamageProgression = 1.0f;
    float DamageWinsInARowMultiplier = 0.0f;
    float AttackCooldown = 1.0f;
    float SearchRange = 10.0f;
    float AttackRange = 1.5f;

    float GetHealth(int level, int winsInARow) const;
    float GetDamage(int level, int winsInARow) const;

private:
    static float CalculateProgression(float baseValue, float progression, float power);
};

}  // namespace Korvane::Core
