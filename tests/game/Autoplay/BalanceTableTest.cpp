/*
 * Checks how single play attempts become balance statistics, using hand-built data with no game
 * running. Attempt() turns a few varying values into the Json of one attempt, LevelRows folds one
 * seed's attempts into a row per level, and Summarize merges the rows of several seeds into level
 * figures and flags. The expected numbers follow from the constants in Attempt(), so changing one
 * there shifts sums and flag texts in the tests below.
 */
#include "game/Autoplay/BalanceTable.h"

#include <gtest/gtest.h>

namespace Korvane::Autoplay::Balance {
namespace {

Json Attempt(int level, bool victory, float moneyBefore, float moneyAfter,
             std::vector<Purchase> purchases = {}) {
    LevelReport r;
    r.levelNumber = level;
    r.world = "City";
    r.location = "City_Plaza";
    r.victory = victory;
    r.gameSeconds = 30.0;
    r.placedByType = {{"Melee", 2}};
    r.energySpent = 10;
    r.enemies = 5;
    r.enemiesKilled = victory ? 5 : 2;
    // One entry per bomb: a defeat adds one to the row's count and a victory none.
    r.bombs = victory ? std::vector<double>{} : std::vector<double>{12.0};
    r.moneyBefore = moneyBefore;
    r.money = moneyAfter;
    r.purchases = std::move(purchases);
    r.unitLevels = {{"Brawler", level}};
    // The Knight is named only below level 13, and only as locked; unitLevels never lists it.
    if (level < 13) r.lockedUnits = {"Knight"};
    r.typeLevels = {{"Barricade", 1}, {"Melee", level}, {"Ranged", 1}};
    r.nextUpgradePrice = 100.0f;
    return AttemptJson(r);
}

TEST(BalanceTable, ASeedsAttemptsFoldIntoOneRowPerLevel) {
    std::vector<Json> attempts = {
        Attempt(1, true, 0, 50), Attempt(2, false, 50, 70), Attempt(2, false, 70, 80),
        Attempt(2, true, 80, 20, {{"upgrade", "Brawler", 2, 60.0f}}), Attempt(3, false, 20, 30)};
    auto rows = LevelRows(7, attempts);
    // Stops the test here on a wrong count, since rows[1] and rows[2] are read below.
    ASSERT_EQ(rows.size(), 3u);
    const Json& second = rows[1];
    EXPECT_EQ(second["seed"], 7);
    EXPECT_EQ(second["attempts"], 3);
    EXPECT_EQ(second["retries"], 2);
    EXPECT_EQ(second["outcome"], "victory");
    EXPECT_DOUBLE_EQ(second["game_seconds"].get<double>(), 90.0);
    EXPECT_EQ(second["placed"]["Melee"], 6);
    // Two defeats with 2 kills each and a victory with 5: 2 + 2 + 5 = 9.
    EXPECT_EQ(second["killed"], 9);
    EXPECT_EQ(second["bombs"], 2);
    EXPECT_EQ(second["money_before"], 50.0);  // before the first attempt
    EXPECT_EQ(second["money_after"], 20.0);   // after the last
    EXPECT_EQ(second["purchases"].size(), 1u);
    EXPECT_EQ(rows[2]["outcome"], "defeat");  // the run stopped on a lost attempt
}

TEST(BalanceTable, QuantilesAndTheWinRateBand) {
    EXPECT_DOUBLE_EQ(Quantile({}, 0.5), 0.0);
    EXPECT_DOUBLE_EQ(Quantile({4, 1, 3, 2}, 0.5), 2.5);
    // Sorted, the sample is 1, 2, 3, 4; position 0.25 * 3 = 0.75 lies between 1 and 2, giving
    // 1.75. The input is deliberately unsorted.
    EXPECT_DOUBLE_EQ(Quantile({4, 1, 3, 2}, 0.25), 1.75);
    EXPECT_DOUBLE_EQ(Quantile({5}, 0.75), 5.0);
    auto [low, high] = WilsonInterval(8, 10);
    EXPECT_NEAR(low, 0.490, 0.001);
    EXPECT_NEAR(high, 0.943, 0.001);
    // With no attempts nothing is known about the rate, so the interval is the whole range from 0
    // to 1.
    EXPECT_EQ(WilsonInterval(0, 0), std::make_pair(0.0, 1.0));
    auto [none, some] = WilsonInterval(0, 20);
    // Compared exactly, so the lower bound may not end up a rounding error away from zero.
    EXPECT_EQ(none, 0.0);
    EXPECT_GT(some, 0.0);
}

TEST(BalanceTable, TheSummaryFlagsWhatADesignerShouldSee) {
    // Two seeds; level 12 is lost often, level 13 always won, money piles up at level 13.
    std::vector<Json> rows;
    for (std::uint64_t seed : {1u, 2u}) {
        auto seedRows =
            LevelRows(seed, {Attempt(12, false, 0, 10), Attempt(12, false, 10, 20),
                             Attempt(12, false, 20, 30), Attempt(12, true, 30, 40),
                             Attempt(13, true, 40, 900,
                                     {{"upgrade", seed == 1 ? "Brawler" : "Sandbags", 2, 1.0f}})});
        // Each seed is folded separately and adds two rows, so Summarize gets four rows for two
        // levels.
        rows.insert(rows.end(), seedRows.begin(), seedRows.end());
    }
    Json summary = Summarize(rows);
    ASSERT_EQ(summary["levels"].size(), 2u);
    const Json& twelve = summary["levels"][0];
    // Each seed loses level 12 three times and then wins: 2 * 4 = 8 attempts with 2 wins, a rate
    // of 0.25.
    EXPECT_EQ(twelve["attempts"], 8);
    EXPECT_EQ(twelve["wins"], 2);
    EXPECT_DOUBLE_EQ(twelve["win_rate"].get<double>(), 0.25);
    EXPECT_LT(twelve["win_rate_low"].get<double>(), 0.25);
    EXPECT_GT(twelve["win_rate_high"].get<double>(), 0.25);

    std::vector<std::string> reasons;
    for (const Json& flag : summary["flags"])
        reasons.push_back(flag["reason"]);
    // Matches only the beginning of a reason, so a check can leave out the rest of the text. It
    // searches the flags of all levels together.
    auto flagged = [&](const std::string& start) {
        for (const std::string& r : reasons)
            if (r.rfind(start, 0) == 0) return true;
        return false;
    };
    EXPECT_TRUE(flagged("win rate 25 % outside 70 %-97 %"));
    EXPECT_TRUE(flagged("the median seed needs 4 attempts"));
    EXPECT_TRUE(flagged("win rate 100 % outside"));  // level 13: too easy
    // 900 is the money after level 13 in both seeds; 100 is the nextUpgradePrice set in Attempt().
    EXPECT_TRUE(flagged("money piles up: median 900 against 100"));
    // A unit still locked by then is flagged; one every seed has is not.
    EXPECT_EQ(summary["levels"][0]["unit_levels"]["Knight"], 0.0);
    // Only seed 1 buys a Brawler upgrade; averaging purchases over both seeds would give 0.5.
    EXPECT_DOUBLE_EQ(summary["units_bought"]["Brawler"].get<double>(), 1.0);
    EXPECT_FALSE(flagged("Brawler unlocked"));
    EXPECT_TRUE(flagged("Knight unlocked by 0 % of seeds by level 60"));
}

}  // namespace
}  // namespace Korvane::Autoplay::Balance
