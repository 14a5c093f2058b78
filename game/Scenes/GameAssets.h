#pragma once
// The authored data of the whole game, loaded once and kept for the run.

#include <filesystem>
#include <memory>

#include "game/Core/Bomb/BombConfig.h"
#include "game/Core/Catalogue/UnitCatalogueAsset.h"
#include "game/Core/Enemies/EnemySpawnerConfig.h"
#include "game/Core/Energy/EnergyConfig.h"
#include "game/Core/Level/LocationData.h"

namespace Korvane {

struct GameAssets {
    std::unique_ptr<Core::UnitCatalogueAsset> Units;
    Core::LevelsData Levels;
    Core::EnergyConfig Energy;
    EnemySpawnerConfig EnemySpawner;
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
