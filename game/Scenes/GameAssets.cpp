#include "game/Scenes/GameAssets.h"

namespace Korvane {

std::unique_ptr<GameAssets> GameAssets::Load(const std::filesystem::path& assets) {
    auto loaded = std::make_unique<GameAssets>();
    loaded->Units = Core::UnitCatalogueAsset::Load(assets);
    loaded->Levels = Core::LevelsData::Load(assets);
    loaded->Energy =
        Core::EnergyConfig::Read(Core::ConfigReader::Load("energy.json", assets).Root());
    loaded->EnemySpawner =
        EnemySpawnerConfig::Read(Core::ConfigReader::Load("enemy_spawner.json", assets).Root());
    loaded->Bomb = BombConfig::Read(Core::ConfigReader::Load("bomb.json", assets).Root());
    loaded->TutorialEnergy =
        Core::EnergyConfig::Read(Core::ConfigReader::Load("tutorial_energy.json", assets).Root());
    loaded->TutorialEnemySpawner = EnemySpawnerConfig::Read(
        Core::ConfigReader::Load("tutorial_enemy_spawner.json", assets).Root());
    return loaded;
}

GameAssets& GameAssets::Shared() {
    static std::unique_ptr<GameAssets> shared = Load();
    return *shared;
}

}  // namespace Korvane
