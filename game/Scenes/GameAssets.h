#pragma once
// The authored data of the whole game, loaded once and kept for the run.

#include <filesystem>
#include <memory>

#include "game/Core/Bomb/BombConfig.h"
#include "game/Core/Catalogue/UnitCatalogueAsset.h"
#include "game/Core/Enemies/EnemySpawnerConfig.h"
#include "game/Core/Energy/EnergyConfig.h"
#include "game/Core/Level/LocationData.h"
#include "game/Core/Obstacles/ObstacleSpawnConfig.h"
#include "game/Core/Rewards/RewardConfig.h"

namespace Korvane {

struct GameAssets {
    /// Unit kinds the battle scene creates by name: the three enemies and the special ninja.
    static constexpr const char* REQUIRED_UNIT_TEMPLATES[] = {"Enemy_Standard", "Enemy_Axe",
                                                              "Enemy_Chainsaw", "NinjaTPose"};
    /// The kinds the enemy waves bring.
    static constexpr const char* ENEMY_TEMPLATES[] = {"Enemy_Standard", "Enemy_Axe",
                                                      "Enemy_Chainsaw"};

    std::unique_ptr<Core::UnitCatalogueAsset> Units;
    Core::LevelsData Levels;
    Core::EnergyConfig Energy;
    EnemySpawnerConfig EnemySpawner;
    Core::RewardConfig Rewards;
    std::vector<ObstacleSpawnData> Obstacles;  // one per world
    BombConfig Bomb;
    // Tutorial mode's own tuning.
    Core::EnergyConfig TutorialEnergy;
    EnemySpawnerConfig TutorialEnemySpawner;

    /// Reads every file under `assetsDirectory`; throws Engine::DataError naming file and field.
    static std::unique_ptr<GameAssets> Load(const std::filesystem::path& assetsDirectory =
                                                Core::ConfigReader::DefaultAssetsDirectory());
    /// The run's assets, loaded on first use from the build's asset directory.
    static GameAssets& Shared();
};

}  // namespace Korvane
