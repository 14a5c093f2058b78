/*
 * Adds up, as logarithms, how far a level's whole enemy force exceeds the health times damage of
 * one enemy, and rejects the configuration where the sum falls below zero. ForceBalance supplies
 * the terms; Check first finds the weakest streak for each level, then walks the levels once with
 * it. The force terms follow EnemySpawner::CalculatePower, so a change to that formula has to be
 * made here too.
 */
#include "game/Core/Enemies/EnemyForceCheck.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Format.h"
#include "game/Core/Level/LevelDispatcher.h"

namespace Korvane {
namespace {

using Core::LevelDispatcher;

// The level number's part and the streak's part of log(force) - log(enemy strength), apart.
// Logarithms, so that no level's figures overflow while they are compared.
struct ForceBalance {
    // References only: a balance must not outlive the configurations it was built from.
    const EnemySpawnerConfig& spawner;
    const Core::EnergyConfig& energy;
    const Core::UnitBattleStatsConfig& enemy;

    int EnemyLevel(int level) const { return spawner.EnemyLevel(level); }
    // The first level's force against one enemy of level 1, before the streak.
    double AtFirstLevel() const {
        return std::log(double{spawner.EnergyMultiplier}) - std::log(double{enemy.BaseHealth}) -
               std::log(double{enemy.BaseDamage});
    }
    // EnemySpawner's power grows with the level; health and damage with the enemy's level.
    double OfLevel(int level) const {
        // Steps above enemy level 1. With EnemyLevelProgression 5, levels 1 to 5 give 0 and level
        // 6 gives 1, while the force has by then grown five times.
        double enemyLevels = EnemyLevel(level) - 1;
        return spawner.LevelProgressionMultiplier * (level - 1) *
                   std::log(double{spawner.EnergyProgression}) -
               enemyLevels * (std::log(double{enemy.HealthProgression}) +
                              std::log(double{enemy.DamageProgression}));
    }
    // The energy maximum (PlayerEnergy) and both sides' streak factors.
    double OfStreak(int wins) const {
        // With 10 + 1 per win and a limit of 30, the maximum stops at 20 wins. Past that the
        // enemy's factors may still grow, so the balance can rise and then fall, and neither end
        // of the streak range is sure to be the weakest.
        int maxEnergy = std::min(energy.Limit, energy.BaseAmount + energy.IncreasePerLevel * wins);
        return std::log(double(maxEnergy)) +
               std::log1p(double{spawner.WinsInARowMultiplier} * wins) -
               std::log1p(double{enemy.HealthWinsInARowMultiplier} * wins) -
               std::log1p(double{enemy.DamageWinsInARowMultiplier} * wins);
    }
};

}  // namespace

void EnemyForceCheck::Check(const EnemySpawnerConfig& spawner, const std::string& spawnerFile,
                            const Core::EnergyConfig& energy, const std::string& energyFile,
                            const Core::UnitBattleStatsConfig& enemy,
                            const Core::ConfigReader::Node& enemyNode) {
    const ForceBalance balance{spawner, energy, enemy};
    const int highest = LevelDispatcher::LEVEL_RANGE.max;
    // Takes the balance with its sign turned, so exp gives the ratio to report: a balance of -0.69
    // reads as about 2 times the force.
    auto fail = [&](const char* field, int level, int wins, double logExcess) {
        enemyNode.Child(field).Fail(Engine::Format(
            "at level {0} with {1} wins in a row one {2} (health x damage) is {3} times the "
            "whole enemy force of the level ({4} with {5}): the level could never be won",
            level, wins, enemy.Name, std::exp(logExcess), spawnerFile, energyFile));
    };
    // A streak never passes the victories: at level L it is 0 to L - 1.
    std::vector<double> weakestStreak(highest + 1);
    // The streak behind each minimum, kept for the message. Index 0 of both tables stays unused.
    std::vector<int> weakestWins(highest + 1);
    for (int level = 1; level <= highest; ++level) {
        const int wins = level - 1;
        // A running minimum: level L adds just the streak L - 1 to those of level L - 1, which
        // spares trying every streak at every level. Level 1 has no predecessor and takes its own
        // value.
        const bool weaker = level == 1 || balance.OfStreak(wins) < weakestStreak[level - 1];
        weakestStreak[level] = weaker ? balance.OfStreak(wins) : weakestStreak[level - 1];
        weakestWins[level] = weaker ? wins : weakestWins[level - 1];
    }
    const double first = balance.AtFirstLevel() + balance.OfStreak(0);
    if (first < 0.0) fail("BaseHealth", 1, 0, -first);
    for (int level = 1; level <= highest; ++level) {
        const int enemyLevel = balance.EnemyLevel(level);
        // Logarithms hide an overflow of the real figures, so these are tested directly, at the
        // longest streak the level allows.
        if (!std::isfinite(enemy.GetHealth(enemyLevel, level - 1)))
            enemyNode.Child("HealthProgression")
                .Fail(Engine::Format("the health at level {0} is not a finite number", level));
        if (!std::isfinite(enemy.GetDamage(enemyLevel, level - 1)))
            enemyNode.Child("DamageProgression")
                .Fail(Engine::Format("the damage at level {0} is not a finite number", level));
        // OfLevel(1) is 0, so level 1 repeats the test above; the streak part in here is that of 0
        // wins.
        const double withoutStreak = first + balance.OfLevel(level);
        if (withoutStreak < 0.0) fail("HealthProgression", level, 0, -withoutStreak);
        // Swaps the streak part of 0 wins for the weakest one; leaving the first in would count
        // the energy maximum twice. The level has passed without a streak by now, so a failure
        // here is down to the streak.
        const double worst = withoutStreak - balance.OfStreak(0) + weakestStreak[level];
        if (worst < 0.0) fail("HealthWinsInARowMultiplier", level, weakestWins[level], -worst);
    }
}

}  // namespace Korvane
