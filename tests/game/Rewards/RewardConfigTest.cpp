/*
 * Checks the reward arithmetic and the loading of its settings. A config built in memory goes
 * through a table of outcomes, currencies and levels, and is then asked for currencies that do not
 * exist. After that, JSON texts with one fault each go through the reader, and the shipped rewards
 * are compared with each other.
 */
#include "game/Core/Rewards/RewardConfig.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Errors.h"
#include "game/Scenes/GameAssets.h"

namespace Korvane::Core {
namespace {

// Round inputs keep the expected payouts easy to work out by hand: a level 1 win pays 2 x 10 = 20
// money, and a defeat pays half of that.
RewardConfig Sample() {
    RewardConfig config;
    config.BaseMoneyReward = 10.0f;
    config.RewardProgression = 1.1f;
    config.LoseRewardMultiplier = 0.5f;
    config.WinCrystalReward = 3.0f;
    config.LoseCrystalReward = 1.5f;
    return config;
}

struct RewardCase {
    bool victory;
    Currencies currency;
    int level;
    float expected;
};

// Money: 2 x base x progression^(level - 1), a defeat's share of it; crystals: 2 x their fixed
// amount at every level. Expected values are the same single-precision sums.
TEST(RewardConfig, PaysTheDoubledFormulasForVictoryAndDefeatAtEachLevel) {
    const RewardConfig config = Sample();
    const RewardCase cases[] = {
        {true, Currencies::Soft, 1, 20.0f},
        {true, Currencies::Soft, 2, 22.0f},  // winning level number 1 pays at reward level 2
        {true, Currencies::Soft, 5, 2.0f * 10.0f * 1.1f * 1.1f * 1.1f * 1.1f},
        {true, Currencies::Soft, 30, 2.0f * 10.0f * std::pow(1.1f, 29.0f)},
        {false, Currencies::Soft, 1, 10.0f},
        {false, Currencies::Soft, 3, 2.0f * 10.0f * 1.1f * 1.1f * 0.5f},
        {true, Currencies::Hard, 1, 6.0f},
        {true, Currencies::Hard, 25, 6.0f},
        {false, Currencies::Hard, 1, 3.0f},
        {false, Currencies::Hard, 25, 3.0f},
    };
    for (const RewardCase& c : cases) {
        // Names the row in any failure message, since all rows share the same assertion below.
        SCOPED_TRACE(testing::Message() << (c.victory ? "win" : "lose") << " level " << c.level
                                        << " currency " << static_cast<int>(c.currency));
        float got = c.victory ? config.GetWinReward(c.currency, c.level)
                              : config.GetLoseReward(c.currency, c.level);
        // The tolerance is a millionth of the expected value, so it grows with the payout: about
        // 0.0003 for the level 30 win of roughly 317. A row expecting 0 would have no tolerance at
        // all.
        EXPECT_NEAR(got, c.expected, c.expected * 1e-6f);
    }
    // The casts make currency values that must be refused with an exception, not paid as if they
    // were one of the known kinds.
    EXPECT_THROW(config.GetWinReward(static_cast<Currencies>(2), 1), Engine::ArgumentError);
    EXPECT_THROW(config.GetLoseReward(static_cast<Currencies>(-1), 1), Engine::ArgumentError);
}

TEST(RewardConfig, ReadingNamesTheFileAndFieldOfABadValue) {
    // Only the base reward is negative here, so the error has to name that field. The second
    // argument of FromText is the file name that the message must carry.
    const char* negative = R"({"Name": "R", "BaseMoneyReward": -5, "RewardProgression": 1.1,
        "LoseRewardMultiplier": 0.5, "WinCrystalReward": 1, "LoseCrystalReward": 0})";
    EXPECT_THAT(
        [&] { RewardConfig::Read(ConfigReader::FromText(negative, "rewards.json").Root()); },
        testing::ThrowsMessage<Engine::DataError>(
            testing::HasSubstr("rewards.json: BaseMoneyReward")));
    const char* missing = R"({"Name": "R", "BaseMoneyReward": 5, "RewardProgression": 1.1,
        "LoseRewardMultiplier": 0.5, "WinCrystalReward": 1})";
    EXPECT_THAT([&] { RewardConfig::Read(ConfigReader::FromText(missing, "rewards.json").Root()); },
                testing::ThrowsMessage<Engine::DataError>(testing::HasSubstr("LoseCrystalReward")));
    // The shipped values load and pay something for both outcomes.
    const RewardConfig& shipped = GameAssets::Shared().Rewards;
    // Both sides belong to the same played level: winning level 1 pays at reward level 2, losing
    // it pays at level 1.
    EXPECT_GT(shipped.GetWinReward(Currencies::Soft, 2),
              shipped.GetLoseReward(Currencies::Soft, 1));
    EXPECT_GT(shipped.GetWinReward(Currencies::Hard, 1), 0.0f);
}

}  // namespace
}  // namespace Korvane::Core
