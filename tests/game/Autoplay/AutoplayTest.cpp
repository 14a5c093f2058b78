#include "game/Autoplay/AutoplayRunner.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/storage/DataDirectory.h"
#include "engine/storage/KeyValueStore.h"
#include "support/TestRuntime.h"

using namespace Korvane::Autoplay;

namespace {

// Splits on newlines without keeping them. A newline at the very end adds no empty entry, so
// "a\nb\n" gives two lines, while a blank line in the middle is kept and would fail the JSON
// check.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

}  // namespace

TEST(Autoplay, PlaysLevelsThroughTheInputAndKeepsTheProfile) {
    Testing::TempDir dir;
    AutoplayOptions options;
    options.levels = 2;
    options.seed = 5;
    options.fresh = true;
    options.json = true;
    options.dataDirectory = dir.Path();
    std::ostringstream out, text;
    AutoplaySummary first = RunAutoplay(options, out, text);
    // Only JSON on the report: one object per level, the summary last.
    std::vector<std::string> lines = Lines(out.str());
    ASSERT_EQ(lines.size(), 3u) << out.str();
    for (const std::string& line : lines)
        EXPECT_TRUE(nlohmann::json::accept(line)) << line;
    nlohmann::json level1 = nlohmann::json::parse(lines[0]);
    EXPECT_EQ(level1["level"], 1);
    EXPECT_EQ(level1["world"], "City");
    // A fresh profile plays the guided first level on the tutorial's own location.
    EXPECT_EQ(level1["location"], "Tutorial_Field");
    EXPECT_EQ(level1["tutorial"], nlohmann::json::array({"guided 1-13"}));
    // The first start's daily gift is claimed at its control before Start; a won level in
    // tutorial mode pays nothing more.
    ASSERT_TRUE(first.levels[0].victory);
    EXPECT_EQ(level1["crystals"], 10.0f);
    EXPECT_EQ(level1["outcome"], first.levels[0].victory ? "victory" : "defeat");
    EXPECT_EQ(level1["placed"], first.levels[0].unitsPlaced);
    EXPECT_EQ(level1["killed"], first.levels[0].enemiesKilled);
    EXPECT_DOUBLE_EQ(level1["game_seconds"].get<double>(), first.levels[0].gameSeconds);
    EXPECT_EQ(nlohmann::json::parse(lines[1])["level"], 2);
    // The text lines go with the other text.
    EXPECT_NE(text.str().find("Level 1 | City / Tutorial_Field | "), std::string::npos);
    EXPECT_NE(text.str().find(dir.Path().string()), std::string::npos);  // where it played
    ASSERT_EQ(first.levels.size(), 2u);
    for (const LevelReport& level : first.levels) {
        EXPECT_GT(level.unitsPlaced, 0);
        EXPECT_GT(level.gameSeconds, 10.0);
        if (level.victory) {
            EXPECT_GT(level.enemiesKilled, 0);
        }
    }
    nlohmann::json summary = nlohmann::json::parse(lines.back());
    EXPECT_EQ(summary["levels"], 2);
    EXPECT_EQ(summary["victories"].get<int>() + summary["defeats"].get<int>(), 2);
    EXPECT_GT(summary["game_seconds"].get<double>(), 20.0);
    EXPECT_EQ(summary["money"].get<float>(), first.money);
    EXPECT_EQ(summary["crystals"].get<float>(), first.crystals);

    // The streak step of the last level is saved too: one more per victory in a row.
    auto stored = Engine::KeyValueStore::Parse(
        Engine::DataDirectory(dir.Path()).ReadText("preferences.json").value_or("{}"));
    int streak = 1;
    for (const LevelReport& level : first.levels)
        streak = level.victory ? streak + 1 : 1;
    EXPECT_EQ(std::get<int>(stored.at("Level")), streak);
    ASSERT_TRUE(first.levels.back().victory) << "the seed should end on a victory";

    // Without --fresh the next run carries on where the profile stands.
    options.fresh = false;
    options.levels = 1;
    options.json = false;
    std::ostringstream again;
    AutoplaySummary second = RunAutoplay(options, again);
    EXPECT_EQ(second.levels[0].levelNumber, 1 + first.victories);
    EXPECT_NE(again.str().find("Level " + std::to_string(1 + first.victories) + " | "),
              std::string::npos);

    // --fresh starts from an empty profile and keeps the previous one aside.
    options.fresh = true;
    std::ostringstream fresh;
    EXPECT_EQ(RunAutoplay(options, fresh).levels[0].levelNumber, 1);
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / "previous" / "preferences.json"));
    EXPECT_NE(fresh.str().find("previous profile is kept"), std::string::npos);
}

// A regular file stands where the data directory should be, so no profile can be created below it.
// The empty report shows that the error came before any level was reported.
TEST(Autoplay, AProfileThatCannotBeWrittenIsRefusedBeforePlaying) {
    Testing::TempDir dir;
    std::ofstream(dir.Path() / "file") << "not a directory";
    AutoplayOptions options;
    options.levels = 1;
    options.dataDirectory = dir.Path() / "file";
    std::ostringstream out, text;
    EXPECT_THROW(RunAutoplay(options, out, text), std::runtime_error);
    EXPECT_TRUE(out.str().empty());
}

TEST(Autoplay, TheSameSeedPlaysTheSameBattle) {
    // Each call gets its own directory and a fresh profile, so nothing saved by the first battle
    // can reach the second and the seed is the one input they share. The level is returned by
    // value, since the summary is a temporary.
    auto play = [](std::uint64_t seed) {
        Testing::TempDir dir;
        AutoplayOptions options;
        options.levels = 1;
        options.seed = seed;
        options.fresh = true;
        options.dataDirectory = dir.Path();
        std::ostringstream out;
        return RunAutoplay(options, out).levels.at(0);
    };
    LevelReport a = play(9), b = play(9);
    // Compared exactly, with no tolerance: the same seed has to repeat the battle step for step.
    EXPECT_EQ(a.gameSeconds, b.gameSeconds);
    EXPECT_EQ(a.unitsPlaced, b.unitsPlaced);
    EXPECT_EQ(a.enemiesKilled, b.enemiesKilled);
    EXPECT_EQ(a.victory, b.victory);
}

TEST(Autoplay, SpendsCrystalsOnUnitsForSaleAndMoneyOnTheCheapestUpgradesThroughTheShop) {
    Testing::TempDir dir;
    // A profile with savings: 300 money and 120 crystals, with the daily gift's 10 (no day is
    // stored) enough for the cheapest unit for sale (the Berserker) and not for a second one.
    Engine::DataDirectory(dir.Path())
        .WriteTextAtomic("preferences.json",
                         R"({"version":1,"values":{"Currency_Soft":{"float":300},)"
                         R"("Currency_Hard":{"float":120}}})");
    AutoplayOptions options;
    options.levels = 1;
    options.seed = 3;
    options.json = true;
    options.dataDirectory = dir.Path();
    std::ostringstream out, text;
    AutoplaySummary summary = RunAutoplay(options, out, text);
    ASSERT_EQ(summary.levels.size(), 1u);
    const LevelReport& level = summary.levels[0];
    ASSERT_GE(level.purchases.size(), 2u) << out.str();
    EXPECT_EQ(level.purchases[0].kind, "unlock");
    EXPECT_EQ(level.purchases[0].unit, "Berserker");
    EXPECT_EQ(level.unitLevels.count("Berserker"), 1u);
    float spent = 0.0f;
    for (std::size_t i = 1; i < level.purchases.size(); ++i) {
        EXPECT_EQ(level.purchases[i].kind, "upgrade");
        if (i > 1) {
            EXPECT_GE(level.purchases[i].price, level.purchases[i - 1].price);
        }
        spent += level.purchases[i].price;
    }
    // Nothing affordable was left when the level started.
    EXPECT_LT(level.crystals, 90.0f);
    nlohmann::json line;
    for (const std::string& each : Lines(out.str()))
        if (each.find("\"purchases\"") != std::string::npos) line = nlohmann::json::parse(each);
    ASSERT_FALSE(line.is_null()) << out.str();
    EXPECT_EQ(line["purchases"].size(), level.purchases.size());
    EXPECT_EQ(line["unit_levels"]["Berserker"], 1);
    EXPECT_GT(spent, 0.0f);
}

// After a defeat and six won levels, the autoplay follows the upgrade tutorial's hand in the menu
// and then the bomb tutorial's in level 7, and its line says so.
TEST(Autoplay, FollowsTheUpgradeAndBombTutorialsWhereTheyPoint) {
    Testing::TempDir dir;
    Engine::DataDirectory(dir.Path())
        .WriteTextAtomic("preferences.json",
                         R"({"version":1,"values":{"TotalLevelsCompleted":{"int":6},)"
                         R"("TotalLevelsLost":{"int":1},"losings_count":{"int":1}}})");
    AutoplayOptions options;
    options.levels = 1;
    options.seed = 2;
    options.dataDirectory = dir.Path();
    std::ostringstream out;
    AutoplaySummary summary = RunAutoplay(options, out);
    ASSERT_EQ(summary.levels.size(), 1u);
    const LevelReport& level = summary.levels[0];
    // Six completed levels make this the seventh; the stored loss does not move the number.
    EXPECT_EQ(level.levelNumber, 7);
    std::vector<std::string> expected{"upgrade tutorial", "bomb tutorial"};
    EXPECT_EQ(level.tutorials, expected) << out.str();
    ASSERT_EQ(level.bombs.size(), 1u) << out.str();
    // Anything from 11 to 13 passes.
    EXPECT_NEAR(level.bombs[0], 12.0, 1.0);  // the free bomb, as soon as the hand shows
    EXPECT_NE(out.str().find("| tutorial: upgrade tutorial, bomb tutorial | bomb at "),
              std::string::npos)
        << out.str();
    auto stored = Engine::KeyValueStore::Parse(
        Engine::DataDirectory(dir.Path()).ReadText("preferences.json").value_or("{}"));
    // Read back from disk, so these show that both tutorials were saved as finished and not merely
    // followed during the run.
    EXPECT_EQ(std::get<int>(stored.at("tutorial_upgrade_finished")), 1);
    EXPECT_EQ(std::get<int>(stored.at("tutorial_bomb_finished")), 1);
}

namespace {

// A profile past the tutorials at level `completed` + 1, with `crystals` and `money`, and the
// unit records and Melee selection given.
void WriteProfile(const std::filesystem::path& dir, int completed, float money, float crystals,
                  const std::string& opened, int selectedMelee) {
    std::string units = R"({"DataArray":[)";
    for (int id : {1, 2, 3, 11, 12, 13, 14, 21, 22, 23}) {
        bool open = opened.find("," + std::to_string(id) + ",") != std::string::npos;
        units += (id == 1 ? "" : ",") + std::string(R"({"Id":)") + std::to_string(id) +
                 R"(,"Level":1,"IsOpened":)" + (open ? "true" : "false") + "}";
    }
    Engine::DataDirectory data(dir);
    data.WriteTextAtomic("UnitsData.json", units + "]}");
    data.WriteTextAtomic(
        "preferences.json",
        R"({"version":1,"values":{"TotalLevelsCompleted":{"int":)" + std::to_string(completed) +
            R"(},"TotalLevelsLost":{"int":1},"losings_count":{"int":1},)"
            R"("tutorial_upgrade_finished":{"int":1},"tutorial_bomb_finished":{"int":1},)"
            R"("Selected_Melee":{"int":)" +
            std::to_string(selectedMelee) + R"(},"Currency_Soft":{"float":)" +
            std::to_string(money) + R"(},"Currency_Hard":{"float":)" + std::to_string(crystals) +
            "}}}");
}

LevelReport PlayOne(const std::filesystem::path& dir, std::ostringstream& out) {
    AutoplayOptions options;
    options.levels = 1;
    options.seed = 5;
    options.dataDirectory = dir;
    AutoplaySummary summary = RunAutoplay(options, out);
    EXPECT_EQ(summary.levels.size(), 1u);
    return summary.levels.empty() ? LevelReport{} : summary.levels[0];
}

}  // namespace

// Money for a Melee level goes to the Brawler, whose finished branch opens the Swordsman, even
// with the bought Berserker selected.
TEST(Autoplay, UpgradesTheUnitThatOpensTheNextOneOfItsBranch) {
    Testing::TempDir dir;
    WriteProfile(dir.Path(), 20, 3000.0f, 0.0f, ",1,11,14,21,", 14);
    std::ostringstream out;
    LevelReport level = PlayOne(dir.Path(), out);
    int melee = 0;
    for (const Purchase& p : level.purchases) {
        EXPECT_NE(p.unit, "Berserker") << out.str();
        melee += p.unit == "Brawler";
    }
    EXPECT_GT(melee, 0) << out.str();
    EXPECT_EQ(level.unitLevels.at("Berserker"), 1);
    EXPECT_EQ(level.unitLevels.at("Brawler"), 1 + melee);
}

// Level 60 with units at level 1 is lost with enemies at the line. Crystals that a unit for sale
// still needs buy no bomb; once nothing is for sale, the same crystals do.
TEST(Autoplay, KeepsTheCrystalsForUnitsForSaleBeforeBombs) {
    struct Case {
        std::string opened;
        bool bomb;
    };
    for (const Case& c : {Case{",1,11,21,14,", false}, Case{",1,11,21,3,14,23,", true}}) {
        Testing::TempDir dir;
        WriteProfile(dir.Path(), 59, 0.0f, 60.0f, c.opened, 14);
        std::ostringstream out;
        LevelReport level = PlayOne(dir.Path(), out);
        EXPECT_EQ(level.bombs.empty(), !c.bomb) << c.opened << "\n" << out.str();
    }
}
