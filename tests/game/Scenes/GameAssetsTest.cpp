/*
 * Edits one shipped asset file at a time in a scratch copy, loads the whole set and checks the
 * error text that comes back. LoadWith does the copying, the single edit and the load; the table
 * in the test lists the edits, each with the start of the message it must cause. The edits are
 * plain text replacements, so they depend on the exact wording and layout of the shipped files.
 */
#include "game/Scenes/GameAssets.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Errors.h"
#include "support/TestRuntime.h"

using namespace Korvane;

namespace {

// Copies the shipped assets into an `assets` folder, replaces the first `from` in one file by
// `to` (or deletes the file when `from` is empty) and loads everything; returns the error text,
// or "loaded".
std::string LoadWith(const std::string& file, const std::string& from, const std::string& to) {
    Testing::TempDir temp;
    const std::filesystem::path dir = temp.Path() / "assets";
    std::filesystem::create_directory(dir);
    // A directory copy without options takes the files directly inside each folder and does not
    // descend into subfolders.
    for (const char* folder : {"config", "levels"})
        std::filesystem::copy(Core::ConfigReader::DefaultAssetsDirectory() / folder, dir / folder);
    std::filesystem::path path = dir / file;
    if (from.empty()) {
        std::filesystem::remove(path);
    } else {
        std::ifstream in(path);
        std::string text((std::istreambuf_iterator<char>(in)), {});
        // Closed before the same path is opened again for writing.
        in.close();
        // Only the first match is edited, so the wording of a case decides which entry it hits:
        // the first "BaseHealth": 90, belongs to stats[11]. A longer match with a neighbouring
        // field or line picks out a later entry or a single number in a list.
        std::size_t at = text.find(from);
        // An edit that no longer fits the shipped file returns words that no case expects, so the
        // case fails instead of loading unedited files.
        if (at == std::string::npos) return "edit not applied: " + from;
        text.replace(at, from.size(), to);
        // The temporary stream is flushed and closed at the end of this statement, before Load
        // reads the file.
        std::ofstream(path, std::ios::trunc) << text;
    }
    // Only DataError becomes text; an exception of another type leaves the function and fails the
    // test.
    try {
        GameAssets::Load(dir);
    } catch (const Engine::DataError& e) {
        return e.what();
    }
    return "loaded";
}

}  // namespace

// Every message starts alike: the file under assets/, the field path, then what is wrong.
TEST(GameAssets, EveryKindOfAuthoredFaultNamesTheFileAndTheField) {
    // An empty from deletes the file, and to is then unused. The expected text is the start of the
    // message, not necessarily all of it.
    struct Case {
        const char* file;
        std::string from;
        std::string to;
        const char* expected;
    };
    // With 44 zero weights and then a 1, 45 is the only wave count that can be drawn. From the
    // shipped delay of 3 s and interval of 7 s, 3 + 45 x 7 = 318. The list's length, the delay and
    // the interval each keep to their own limits, so only the total is at fault.
    std::string manyWaves = "[";  // 45 waves: the last would come 318 s after the start
    for (int i = 0; i < 44; ++i)
        manyWaves += "0, ";
    manyWaves += "1]";
    // Some faults show only in combination. An AttackRange of 1e9 breaks the limit of 50 in
    // battle_stats.json; 12 passes there, but units.json gives those stats to a melee unit, so
    // that file is named instead. The raised wins-in-a-row multipliers are reported at level 2
    // with 1 win, not at level 1 with 0. A RewardProgression of 1.2 makes the money of level 467
    // overflow, while 1.15 is refused for the sum of victories up to 500. Changing a requirement
    // from 11 to 13 closes a circle because 13 already requires 12.
    const Case cases[] = {
        // missing file, bad JSON, wrong type
        {"config/energy.json", "", "", "assets/config/energy.json: cannot open"},
        {"config/enemy_spawner.json", "\"WaveInterval\": 7.0,", "\"WaveInterval\": 7.0,,",
         "assets/config/enemy_spawner.json: not valid JSON"},
        {"config/energy.json", "\"Limit\": 24", "\"Limit\": \"24\"",
         "assets/config/energy.json: Limit: expected a number"},
        {"levels/city.json", "", "", "assets/levels/city.json: cannot open"},
        // values that parse but stall or hang a level
        {"config/enemy_spawner.json", "\"EnergyMultiplier\": 2400.0", "\"EnergyMultiplier\": 0",
         "assets/config/enemy_spawner.json: EnergyMultiplier: must be greater than 0"},
        {"config/energy.json", "\"Limit\": 24", "\"Limit\": 0",
         "assets/config/energy.json: Limit: must be at least 1"},
        {"config/enemy_spawner.json", "\"FirstWaveDelay\": 3.0", "\"FirstWaveDelay\": 1e9",
         "assets/config/enemy_spawner.json: FirstWaveDelay: must be at most 60"},
        {"config/enemy_spawner.json", "\"WaveInterval\": 7.0", "\"WaveInterval\": 600",
         "assets/config/enemy_spawner.json: WaveInterval: must be at most 60"},
        {"config/enemy_spawner.json", "[0.0, 3.0, 4.0, 2.0]", manyWaves,
         "assets/config/enemy_spawner.json: WaveInterval: the last of 45 waves would come 318 s "
         "after the start"},
        {"config/enemy_spawner.json", "\"WinsInARowMultiplier\": 1.0",
         "\"WinsInARowMultiplier\": -0.5",
         "assets/config/enemy_spawner.json: WinsInARowMultiplier: must not be negative"},
        {"config/enemy_spawner.json", "\"WaveCountProbability\": [0.0, 3.0, 4.0, 2.0]",
         "\"WaveCountProbability\": []",
         "assets/config/enemy_spawner.json: WaveCountProbability: expected 1 to 100"},
        {"config/energy.json", "\"Regen\": 1.2", "\"Regen\": -1",
         "assets/config/energy.json: Regen: must not be negative"},
        // an enemy no level's force can beat: its level would never end
        {"config/battle_stats.json", "\"BaseHealth\": 90,", "\"BaseHealth\": 1e7,",
         "assets/config/battle_stats.json: stats[11].BaseHealth: at level 1 with 0 wins in a row "
         "one Enemy_Standard (health x damage) is 6250 times the whole enemy force of the level "
         "(assets/config/enemy_spawner.json with assets/config/energy.json)"},
        {"config/battle_stats.json", "\"HealthProgression\": 1.017", "\"HealthProgression\": 1.2",
         "assets/config/battle_stats.json: stats[11].HealthProgression: at level 20 with 0 wins"},
        {"config/battle_stats.json", "\"BaseHealth\": 180,", "\"BaseHealth\": 1800,",
         "assets/config/battle_stats.json: stats[12].BaseHealth: at level 1 with 0 wins in a row "
         "one Enemy_Axe"},
        {"config/battle_stats.json",
         "\"HealthWinsInARowMultiplier\": 0.06,\n      \"BaseDamage\": 18,\n      "
         "\"DamageProgression\": 1.017,\n      \"DamageWinsInARowMultiplier\": 0.06",
         "\"HealthWinsInARowMultiplier\": 10,\n      \"BaseDamage\": 18,\n      "
         "\"DamageProgression\": 1.017,\n      \"DamageWinsInARowMultiplier\": 10",
         "assets/config/battle_stats.json: stats[11].HealthWinsInARowMultiplier: at level 2 "
         "with 1 wins in a row"},
        // rewards that stop being numbers, or that no balance holds, before the counters' end
        {"config/rewards.json", "\"RewardProgression\": 1.13", "\"RewardProgression\": 1.2",
         "assets/config/rewards.json: RewardProgression: the money of level 467 is not a finite "
         "number"},
        {"config/rewards.json", "\"RewardProgression\": 1.13", "\"RewardProgression\": 1.15",
         "assets/config/rewards.json: RewardProgression: the victories up to level 500 pay"},
        {"config/battle_stats.json", "\"AttackRange\": 1.5", "\"AttackRange\": 1e9",
         "assets/config/battle_stats.json: stats[3].AttackRange: must be at most 50"},
        {"config/battle_stats.json", "\"SearchRange\": 15,\n      \"AttackRange\": 1.5",
         "\"SearchRange\": 15,\n      \"AttackRange\": 12",
         "assets/config/units.json: units[3].Stats: a melee unit's AttackRange must be at most 3"},
        // unknown references, empty lists, and lists that contradict themselves
        {"config/units.json", "\"Template\": \"Melee_1\"", "\"Template\": \"Melee_9\"",
         "assets/config/units.json: units[3].Template: no unit template named \"Melee_9\""},
        {"config/units.json", "\"Template\": \"Enemy_Axe\"", "\"Template\": \"Enemy_Standard\"",
         "assets/config/units.json: otherUnits[1].Template: template \"Enemy_Standard\" is used "
         "twice"},
        {"config/units.json", "\"Stats\": \"Melee_1\"", "\"Stats\": \"Melee_0\"",
         "assets/config/units.json: units[3].Stats"},
        {"config/units.json", "\"Value\": 11,", "\"Value\": 13,",
         "assets/config/units.json: units[4].UnlockRequirement.Value: FinishBranch requirements "
         "go round in a circle (12 -> 13 -> 12)"},
        {"config/obstacles.json", "\"Look\": \"Crates\"", "\"Look\": \"Boxes\"",
         "assets/config/obstacles.json: Worlds[0].Obstacles[1].Look: no obstacle look named "
         "\"Boxes\""},
        {"levels/catalogues.json", "\"City_Plaza\"", "\"City_Nowhere\"",
         "assets/levels/catalogues.json: Main.BaseCityLocations[2]: no location named "
         "City_Nowhere"},
        {"levels/catalogues.json", "\"City_Plaza\"", "\"Winter_Lake\"",
         "assets/levels/catalogues.json: Main.BaseCityLocations[2]: Winter_Lake is a Winter "
         "location, not City"},
        {"levels/winter.json", "\"Id\": 201", "\"Id\": 101",
         "assets/levels/winter.json: Locations[0].Id: duplicate location id 101 (also "
         "assets/levels/city.json: Locations[0])"},
        {"levels/city.json", "\"Kind\": \"Building\"", "\"Kind\": \"Castle\"",
         "assets/levels/city.json: Locations[0].Props[0].Kind: unknown prop kind Castle"},
        // sizes and places that break the battlefield
        {"levels/city.json", "\"Size\": [\n            16,", "\"Size\": [\n            1e9,",
         "assets/levels/city.json: Locations[0].Ground[0].Size[0]: must be at most 500"},
        {"levels/city.json", "\"Size\": [\n            16,", "\"Size\": [\n            0,",
         "assets/levels/city.json: Locations[0].Ground[0].Size: sizes must be greater than 0"},
        {"levels/city.json", "\"Position\": [\n            -4,\n            0,\n            41",
         "\"Position\": [\n            -4,\n            0,\n            90",
         "assets/levels/city.json: Locations[0].EnemySpawnPoints[0].Position: is not on the "
         "walkable ground"},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh copy, so edits never add up.
        std::string error = LoadWith(c.file, c.from, c.to);
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix.
        EXPECT_EQ(error.rfind(c.expected, 0), 0u) << c.file << ": " << error;
    }
    // Replacing a text by itself must load; otherwise the errors above could come from copying and
    // rewriting rather than from the edits.
    EXPECT_EQ(LoadWith("config/energy.json", "\"Limit\": 24", "\"Limit\": 24"), "loaded");
}
