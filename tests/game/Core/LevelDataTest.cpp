/*
 * Checks the shipped level files and the enemy spawner reader, both on good data and on data
 * broken on purpose. The first test reads the shared assets. The second goes through LoadError,
 * which alters one file in a temporary copy of the levels and returns the loader's message as
 * text. The last works in memory, editing a good JSON string and feeding it to the reader. Each
 * broken case changes one spot, so a failure points at a single field.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Errors.h"
#include "game/Core/Enemies/EnemySpawnerConfig.h"
#include "game/Core/Level/LocationData.h"
#include "game/Scenes/GameAssets.h"
#include "support/TestRuntime.h"

using namespace Korvane;

TEST(LevelData, TheShippedLevelsMakeThreeWorldsThatChain) {
    GameAssets& assets = GameAssets::Shared();
    const auto& main = assets.Levels.Catalogues.at("Main");
    EXPECT_GE(main.BaseCityLocations.size(), 3u);
    EXPECT_GE(main.WinterLocations.size(), 3u);
    EXPECT_GE(main.JapanLocations.size(), 3u);
    EXPECT_TRUE(assets.Levels.Catalogues.count("Tutorial"));
    for (const auto& location : assets.Levels.Locations) {
        // The comparison yields 1 for a name that begins with Tutorial, so such a location needs 2
        // - 1 = 1 spawn point and the others need 2.
        EXPECT_GE(location.EnemySpawnPoints.size(), 2u - (location.Name.rfind("Tutorial", 0) == 0))
            << location.Name;
        // Enemies come from the far end, the finish line is near the player.
        for (const auto& spawn : location.EnemySpawnPoints)
            EXPECT_GT(spawn.Position.z, location.FinishLine.Center.z + 20);
        EXPECT_GT(location.EndAnchor.z, location.StartAnchor.z) << location.Name;
    }
}

namespace {

// Copies the shipped levels into a temporary asset tree, applies `edit` to one file, loads.
std::string LoadError(const std::string& file, const std::string& from, const std::string& to) {
    // A fresh copy per call keeps the edit of one case out of the next and leaves the shipped
    // files untouched.
    Testing::TempDir dir;
    std::filesystem::copy(Core::ConfigReader::DefaultAssetsDirectory() / "levels",
                          dir.Path() / "levels");
    std::filesystem::path path = dir.Path() / "levels" / file;
    std::ifstream in(path);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    in.close();
    std::size_t at = text.find(from);
    // Neither this text nor the final "loaded" contains an expected message, so an edit that no
    // longer matches the shipped file fails the test instead of passing unnoticed.
    if (at == std::string::npos) return "edit not applied: " + from;
    text.replace(at, from.size(), to);
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before Load reads it.
    std::ofstream(path, std::ios::trunc) << text;
    try {
        Core::LevelsData::Load(dir.Path());
    } catch (const Engine::DataError& e) {
        return e.what();
    }
    return "loaded";
}

}  // namespace

TEST(LevelData, ErrorsNameTheFileAndTheField) {
    struct Case {
        const char* file;
        const char* from;
        const char* to;
        const char* expected;
    };
    const Case cases[] = {
        {"city.json", "\"Id\": 101,", "", "levels/city.json: Locations[0].Id"},  // missing
        {"city.json", "\"Id\": 101", "\"Id\": \"x\"",
         "levels/city.json: Locations[0].Id"},  // wrong type
        {"winter.json", "\"Width\": 3.5", "\"Width\": -1",
         "levels/winter.json: Locations[0].EnemySpawnPoints[0].Width"},
        {"japan.json", "\"World\": \"Japan\"", "\"World\": \"Mars\"",
         "levels/japan.json: Locations[0].World"},
        {"catalogues.json", "\"City_Plaza\"", "\"City_Nowhere\"",
         "levels/catalogues.json: Main.BaseCityLocations[2]"},
        {"tutorial.json", "\"Tutorial_Street\"", "\"City_Avenue\"", "City_Avenue is defined twice"},
    };
    for (const Case& c : cases) {
        std::string error = LoadError(c.file, c.from, c.to);
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
}

TEST(BattleConfigs, ImpossibleValuesAreRejected) {
    auto read = [](const std::string& text) {
        return Korvane::EnemySpawnerConfig::Read(
            Core::ConfigReader::FromText(text, "enemy_spawner.json").Root());
    };
    const std::string good =
        R"({"Name":"E","EnergyMultiplier":1,"EnergyProgression":1.1,"WinsInARowMultiplier":0,"LevelProgressionMultiplier":1,)"
        R"("EnemyLevelProgression":5,"FirstWaveDelay":1,"WaveInterval":2,"WaveCountProbability":[1,2]})";
    auto with = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        // If the fragment is missing, find gives npos and replace throws std::out_of_range, which
        // EXPECT_THROW reports as the wrong type.
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    // Without this the rejections below would prove little, as the base text itself could be at
    // fault.
    EXPECT_NO_THROW(read(good));
    EXPECT_THROW(read(with("[1,2]", "[0,0]")), Engine::DataError);
    EXPECT_THROW(read(with("\"WaveInterval\":2", "\"WaveInterval\":-2")), Engine::DataError);
    EXPECT_THROW(read(with("\"EnemyLevelProgression\":5", "\"EnemyLevelProgression\":2.5")),
                 Engine::DataError);
}
