#include "game/Scenes/GameAssets.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Errors.h"
#include "support/TestRuntime.h"

using namespace Korvane;

namespace {

// Copies the shipped assets, replaces the first `from` in one file by `to` (or deletes the file
// when `from` is empty) and loads everything; returns the error text, or "loaded".
std::string LoadWith(const std::string& file, const std::string& from, const std::string& to) {
    Testing::TempDir dir;
    for (const char* folder : {"config", "levels"})
        std::filesystem::copy(Core::ConfigReader::DefaultAssetsDirectory() / folder,
                              dir.Path() / folder);
    std::filesystem::path path = dir.Path() / file;
    if (from.empty()) {
        std::filesystem::remove(path);
    } else {
        std::ifstream in(path);
        std::string text((std::istreambuf_iterator<char>(in)), {});
        in.close();
        std::size_t at = text.find(from);
        if (at == std::string::npos) return "edit not applied: " + from;
        text.replace(at, from.size(), to);
        std::ofstream(path, std::ios::trunc) << text;
    }
    try {
        GameAssets::Load(dir.Path());
    } catch (const Engine::DataError& e) {
        return e.what();
    }
    return "loaded";
}

}  // namespace

TEST(GameAssets, EveryKindOfAuthoredFaultNamesTheFileAndTheField) {
    struct Case {
        const char* file;
        const char* from;
        const char* to;
        const char* expected;
    };
    const Case cases[] = {
        // missing file, bad JSON, wrong type
        {"config/energy.json", "", "", "config/energy.json: cannot open"},
        {"config/enemy_spawner.json", "\"WaveInterval\": 7.0,", "\"WaveInterval\": 7.0,,",
         "config/enemy_spawner.json: not valid JSON"},
        {"config/energy.json", "\"Limit\": 24", "\"Limit\": \"24\"",
         "energy.json: Limit: expected a number"},
        // values that parse but stall or hang a level
        {"config/enemy_spawner.json", "\"EnergyMultiplier\": 2400.0", "\"EnergyMultiplier\": 0",
         "enemy_spawner.json: EnergyMultiplier: must be greater than 0"},
        {"config/energy.json", "\"Limit\": 24", "\"Limit\": 0",
         "energy.json: Limit: must be at least 1"},
        {"config/enemy_spawner.json", "\"FirstWaveDelay\": 3.0", "\"FirstWaveDelay\": 1e9",
         "enemy_spawner.json: FirstWaveDelay: must be at most 600"},
        {"config/enemy_spawner.json", "\"WinsInARowMultiplier\": 1.0",
         "\"WinsInARowMultiplier\": -0.5",
         "enemy_spawner.json: WinsInARowMultiplier: must not be negative"},
        {"config/enemy_spawner.json", "\"WaveCountProbability\": [0.0, 3.0, 4.0, 2.0]",
         "\"WaveCountProbability\": []",
         "enemy_spawner.json: WaveCountProbability: expected 1 to 100"},
        {"config/energy.json", "\"Regen\": 1.2", "\"Regen\": -1",
         "energy.json: Regen: must not be negative"},
        {"config/battle_stats.json", "\"AttackRange\": 1.5", "\"AttackRange\": 1e9",
         "battle_stats.json: stats[3].AttackRange: must be at most 50"},
        {"config/battle_stats.json", "\"SearchRange\": 15,\n      \"AttackRange\": 1.5",
         "\"SearchRange\": 15,\n      \"AttackRange\": 12",
         "units.json: units[3].Stats: a melee unit's AttackRange must be at most 3"},
        // unknown references and empty lists
        {"config/units.json", "\"Template\": \"Melee_1\"", "\"Template\": \"Melee_9\"",
         "units.json: units[3].Template: no unit template named \"Melee_9\""},
        {"config/units.json", "\"Template\": \"Enemy_Axe\"", "\"Template\": \"Enemy_Standard\"",
         "units.json: otherUnits[1].Template: template \"Enemy_Standard\" is used twice"},
        {"config/units.json", "\"Stats\": \"Melee_1\"", "\"Stats\": \"Melee_0\"",
         "units.json: units[3].Stats"},
        {"levels/catalogues.json", "\"City_Plaza\"", "\"City_Nowhere\"",
         "levels/catalogues.json: Main.BaseCityLocations[2]: no location named City_Nowhere"},
        {"levels/city.json", "\"Kind\": \"Building\"", "\"Kind\": \"Castle\"",
         "levels/city.json: Locations[0].Props[0].Kind: unknown prop kind Castle"},
        // sizes and places that break the battlefield
        {"levels/city.json", "\"Size\": [\n            16,", "\"Size\": [\n            1e9,",
         "levels/city.json: Locations[0].Ground[0].Size[0]: must be at most 500"},
        {"levels/city.json", "\"Size\": [\n            16,", "\"Size\": [\n            0,",
         "levels/city.json: Locations[0].Ground[0].Size: sizes must be greater than 0"},
        {"levels/city.json", "\"Position\": [\n            -4,\n            0,\n            41",
         "\"Position\": [\n            -4,\n            0,\n            90",
         "levels/city.json: Locations[0].EnemySpawnPoints[0].Position: is not on the walkable "
         "ground"},
    };
    for (const Case& c : cases) {
        std::string error = LoadWith(c.file, c.from, c.to);
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.file << ": " << error;
    }
    EXPECT_EQ(LoadWith("config/energy.json", "\"Limit\": 24", "\"Limit\": 24"), "loaded");
}
