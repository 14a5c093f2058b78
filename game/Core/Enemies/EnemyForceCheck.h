#pragma once
// Whether every level the counters allow can end: an enemy the spawner creates never outweighs
// the whole enemy force its level is sized by (health x damage against the force), and its
// health and damage stay numbers. Worked out once at load from the game's own formulas.

#include <string>

#include "game/Core/Config/ConfigReader.h"
#include "game/Core/Enemies/EnemySpawnerConfig.h"
#include "game/Core/Energy/EnergyConfig.h"
#include "game/Core/Units/UnitBattleStatsConfig.h"

namespace Korvane {

class EnemyForceCheck {
public:
    /// Throws Engine::DataError at the field of `enemyNode` (the enemy's battle stats entry)
    /// that breaks a level; the message names `spawnerFile` and `energyFile`, whose values
    /// take part.
    static void Check(const EnemySpawnerConfig& spawner, const std::string& spawnerFile,
                      const Core::EnergyConfig& energy, const std::string& energyFile,
                      const Core::UnitBattleStatsConfig& enemy,
                      const Core::ConfigReader::Node& enemyNode);
};

}  // namespace Korvane
