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
    ASSERT_EQ(lines.size(), 3u);
    for (const std::string& line : lines)
        EXPECT_TRUE(nlohmann::json::accept(line)) << line;
    nlohmann::json level1 = nlohmann::json::parse(lines[0]);
    EXPECT_EQ(level1["level"], 1);
    EXPECT_EQ(level1["world"], "City");
    EXPECT_EQ(level1["location"], "City_Avenue");
    EXPECT_EQ(level1["outcome"], first.levels[0].victory ? "victory" : "defeat");
    EXPECT_EQ(level1["placed"], first.levels[0].unitsPlaced);
    EXPECT_EQ(level1["killed"], first.levels[0].enemiesKilled);
    EXPECT_DOUBLE_EQ(level1["game_seconds"].get<double>(), first.levels[0].gameSeconds);
    EXPECT_EQ(nlohmann::json::parse(lines[1])["level"], 2);
    EXPECT_NE(text.str().find("victories"), std::string::npos);          // the text summary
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
    std::ostringstream again, againText;
    AutoplaySummary second = RunAutoplay(options, again, againText);
    EXPECT_EQ(second.levels[0].levelNumber, 1 + first.victories);
    EXPECT_EQ(
        Lines(again.str())[0].rfind("Level " + std::to_string(1 + first.victories) + " | ", 0), 0u)
        << again.str();

    // --fresh starts from an empty profile and keeps the previous one aside.
    options.fresh = true;
    std::ostringstream fresh, freshText;
    EXPECT_EQ(RunAutoplay(options, fresh, freshText).levels[0].levelNumber, 1);
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / "previous" / "preferences.json"));
    EXPECT_NE(freshText.str().find("previous profile is kept"), std::string::npos);
}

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
    auto play = [](std::uint64_t seed) {
        Testing::TempDir dir;
        AutoplayOptions options;
        options.levels = 1;
        options.seed = seed;
        options.fresh = true;
        options.dataDirectory = dir.Path();
        std::ostringstream out;
        return RunAutoplay(options, out, out).levels.at(0);
    };
    LevelReport a = play(9), b = play(9);
    EXPECT_EQ(a.gameSeconds, b.gameSeconds);
    EXPECT_EQ(a.unitsPlaced, b.unitsPlaced);
    EXPECT_EQ(a.enemiesKilled, b.enemiesKilled);
    EXPECT_EQ(a.victory, b.victory);
}
