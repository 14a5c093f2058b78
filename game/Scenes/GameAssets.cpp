/*
 * Reads the game's config files into one GameAssets object and checks them against each other
 * before anyone uses them. Load reads the unit catalogue first, because the later checks look
 * units up in it, then the levels, energy, spawners, rewards, obstacles and bomb. Names that stand
 * for looks are tested through small predicates, two of which are handed to the readers. Shared
 * keeps one loaded copy for the whole run.
 */
#include "game/Scenes/GameAssets.h"

#include "engine/core/Errors.h"
#include "engine/core/StartupTrace.h"
#include "game/Core/Enemies/EnemyForceCheck.h"
#include "game/Visual/Looks/ObstacleLooks.h"
#include "game/Visual/Looks/PropLooks.h"
#include "game/Visual/Looks/UnitLooks.h"

namespace Korvane {
namespace {

// Tries the real look lookup and turns its ArgumentError into false, so the accepted names cannot
// drift from those the looks know. Any other exception passes through.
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

bool IsKnownObstacleLook(std::string_view look) {
    return Visual::ObstacleLooks::Parse(look).has_value();
}

// Names only the scene assembly knows are checked here, at their field, not while the scene is
// built.
void CheckObstacleLooks(const Core::ConfigReader& file) {
    for (const auto& world : file.Root().Array("Worlds"))
        for (const auto& obstacle : world.Array("Obstacles"))
            if (!IsKnownObstacleLook(obstacle.String("Look")))
                obstacle.Child("Look").Fail("no obstacle look named \"" + obstacle.String("Look") +
                                            "\"");
}

// The battle stats entry that `stats` was read from.
Core::ConfigReader::Node StatsNode(const Core::ConfigReader& file,
                                   const Core::UnitCatalogueAsset& units,
                                   const Core::UnitBattleStatsConfig& stats) {
    // Pairs file entries with catalogue entries by index, so the catalogue must keep the order of
    // the file's "stats" array. The match is by address: `stats` has to be the catalogue's own
    // object, and an equal copy would end in the throw below.
    auto nodes = file.Root().Array("stats");
    for (std::size_t i = 0; i < nodes.size(); ++i)
        if (units.BattleStats()[i].get() == &stats) return nodes[i];
    throw Engine::ArgumentError("GameAssets: battle stats " + stats.Name + " are not in the file");
}

}  // namespace

std::unique_ptr<GameAssets> GameAssets::Load(const std::filesystem::path& assets) {
    using Core::ConfigReader;
    // Held by a unique_ptr until the end, so an exception from any read or check discards the
    // partly filled object and the caller never receives it.
    auto loaded = std::make_unique<GameAssets>();
    const ConfigReader unitsFile = ConfigReader::Load(Core::UnitCatalogueAsset::UNITS_FILE, assets);
    // Kept in a variable after the catalogue is read, because the force checks at the end need its
    // nodes to point at the right entry.
    const ConfigReader statsFile =
        ConfigReader::Load(Core::UnitCatalogueAsset::BATTLE_STATS_FILE, assets);
    loaded->Units = Core::UnitCatalogueAsset::Read(unitsFile, statsFile, IsKnownUnitTemplate);
    // The battle scene needs these kinds whatever the catalogue holds.
    for (const char* name : REQUIRED_UNIT_TEMPLATES)
        if (!loaded->Units->FindByTemplate(name))
            unitsFile.Root()
                .Child("otherUnits")
                .Fail(std::string("no unit has the template ") + name);
    loaded->Levels = Core::LevelsData::Load(assets, IsKnownPropKind);
    const std::string energyFile = "config/energy.json",
                      tutorialEnergyFile = "config/tutorial_energy.json";
    const std::string spawnerFile = "config/enemy_spawner.json",
                      tutorialSpawnerFile = "config/tutorial_enemy_spawner.json";
    auto load = [&](const std::string& file) { return ConfigReader::LoadAsset(file, assets); };
    auto label = [&](const std::string& file) { return ConfigReader::AssetLabel(file, assets); };
    loaded->Energy = Core::EnergyConfig::Read(load(energyFile).Root());
    loaded->EnemySpawner = EnemySpawnerConfig::Read(load(spawnerFile).Root());
    loaded->Rewards = Core::RewardConfig::Read(load("config/rewards.json").Root());
    const ConfigReader obstaclesFile = load("config/obstacles.json");
    loaded->Obstacles = ObstacleSpawnData::ReadAll(obstaclesFile.Root());
    // Runs on the same parsed file after ReadAll, since a failure has to be reported at the node
    // that holds the name.
    CheckObstacleLooks(obstaclesFile);
    loaded->Bomb = BombConfig::Read(load("config/bomb.json").Root());
    loaded->TutorialEnergy = Core::EnergyConfig::Read(load(tutorialEnergyFile).Root());
    loaded->TutorialEnemySpawner = EnemySpawnerConfig::Read(load(tutorialSpawnerFile).Root());
    // Every enemy the waves bring, in and out of the tutorial, against the force that sizes them.
    for (const char* name : ENEMY_TEMPLATES) {
        // The lookup result is used without a null test: each of the ENEMY_TEMPLATES is also in
        // REQUIRED_UNIT_TEMPLATES, which the loop above has already looked up.
        const Core::UnitBattleStatsConfig& stats =
            *loaded->Units->FindByTemplate(name)->BattleStatsConfig();
        const ConfigReader::Node node = StatsNode(statsFile, *loaded->Units, stats);
        // Each spawner config is checked with the energy config of its own mode, so three enemies
        // and two modes give six checks.
        EnemyForceCheck::Check(loaded->EnemySpawner, label(spawnerFile), loaded->Energy,
                               label(energyFile), stats, node);
        EnemyForceCheck::Check(loaded->TutorialEnemySpawner, label(tutorialSpawnerFile),
                               loaded->TutorialEnergy, label(tutorialEnergyFile), stats, node);
    }
    return loaded;
}

GameAssets& GameAssets::Shared() {
    // A function-local static: the first call loads, and later calls return the same object. If
    // Load throws, the static stays uninitialised, so the next call tries again, and the startup
    // mark is set only after a load that succeeded.
    static std::unique_ptr<GameAssets> shared = [] {
        auto loaded = Load();
        Engine::StartupTrace::Mark("assets and configs");
        return loaded;
    }();
    return *shared;
}

}  // namespace Korvane
