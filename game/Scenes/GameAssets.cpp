/*
 * Reads the unit catalogue, the levels and the other configuration files into one object, checking
 * names against the looks that can be drawn. Load makes a fresh set on each call, while Shared
 * keeps a single set for the whole run.
 */
#include "game/Scenes/GameAssets.h"

#include "engine/core/Errors.h"
#include "engine/core/StartupTrace.h"
#include "game/Visual/Looks/PropLooks.h"
#include "game/Visual/Looks/UnitLooks.h"

namespace Korvane {
namespace {

// The look table is asked directly and its ArgumentError is turned into false. Other exceptions
// pass through, so a different failure is not mistaken for an unknown name.
bool IsKnownUnitTemplate(std::string_view name) {
    try {
        Visual::UnitLooks::ForTemplate(name, 1);
        return true;
    } catch (const Engine::ArgumentError&) {
        return false;
    }
}

bool IsKnownPropKind(std::string_view kind) {
    return Visual::PropLooks::Parse(kind).has_value();
}

}  // namespace

// The result is handed over only when every file has been read: an exception on the way frees the
// partly filled object.
std::unique_ptr<GameAssets> GameAssets::Load(const std::filesystem::path& assets) {
    auto loaded = std::make_unique<GameAssets>();
    loaded->Units = Core::UnitCatalogueAsset::Load(assets, IsKnownUnitTemplate);
    // The battle scene needs these kinds whatever the catalogue holds.
    for (const char* name : REQUIRED_UNIT_TEMPLATES)
        if (!loaded->Units->FindByTemplate(name))
            throw Engine::DataError(std::string("config/") + Core::UnitCatalogueAsset::UNITS_FILE +
                                    ": otherUnits: no unit has the template " + name);
    loaded->Levels = Core::LevelsData::Load(assets, IsKnownPropKind);
    loaded->Energy =
        Core::EnergyConfig::Read(Core::ConfigReader::Load("energy.json", assets).Root());
    loaded->EnemySpawner =
        EnemySpawnerConfig::Read(Core::ConfigReader::Load("enemy_spawner.json", assets).Root());
    loaded->Rewards =
        Core::RewardConfig::Read(Core::ConfigReader::Load("rewards.json", assets).Root());
    loaded->Obstacles =
        ObstacleSpawnData::ReadAll(Core::ConfigReader::Load("obstacles.json", assets).Root());
    loaded->Bomb = BombConfig::Read(Core::ConfigReader::Load("bomb.json", assets).Root());
    loaded->TutorialEnergy =
        Core::EnergyConfig::Read(Core::ConfigReader::Load("tutorial_energy.json", assets).Root());
    loaded->TutorialEnemySpawner = EnemySpawnerConfig::Read(
        Core::ConfigReader::Load("tutorial_enemy_spawner.json", assets).Root());
    return loaded;
}

// The static is initialised on the first call and later calls return the same object. If loading
// throws, it stays uninitialised and the next call tries again.
GameAssets& GameAssets::Shared() {
    static std::unique_ptr<GameAssets> shared = [] {
        auto loaded = Load();
        Engine::StartupTrace::Mark("assets and configs");
        return loaded;
    }();
    return *shared;
}

}  // namespace Korvane
