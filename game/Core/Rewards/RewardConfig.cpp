/*
 * Computes level payouts from the configured amounts and reads those amounts with their limits.
 * Defeat money is derived from victory money, so a change to the victory formula changes both,
 * while crystals ignore the level.
 */
#include "game/Core/Rewards/RewardConfig.h"

#include <cmath>

#include "engine/core/Errors.h"

namespace Korvane::Core {

namespace {

// Marked noreturn because the callers end with this call and have no value to return after it.
[[noreturn]] void NoRewardFor(Currencies currency) {
    throw Engine::ArgumentError("RewardConfig: no reward is implemented for currency " +
                                std::to_string(static_cast<int>(currency)));
}

}  // namespace

float RewardConfig::GetWinReward(Currencies currency, int level) const {
    switch (currency) {
        case Currencies::Soft:
            // The exponent is level - 1, so level 1 pays the plain base. With the defaults, level
            // 3 pays 2 * 10 * 1.1^2 = 24.2.
            return REWARD_FACTOR * BaseMoneyReward *
                   std::pow(RewardProgression, static_cast<float>(level - 1));
        case Currencies::Hard:
            return REWARD_FACTOR * WinCrystalReward;
    }
    NoRewardFor(currency);
}

float RewardConfig::GetLoseReward(Currencies currency, int level) const {
    switch (currency) {
        case Currencies::Soft:
            // The factor is already inside the victory money; applying it again would double
            // twice. The default level 3 defeat pays 12.1.
            return GetWinReward(Currencies::Soft, level) * LoseRewardMultiplier;
        case Currencies::Hard:
            return REWARD_FACTOR * LoseCrystalReward;
    }
    NoRewardFor(currency);
}

RewardConfig RewardConfig::Read(const ConfigReader::Node& node) {
    node.ExpectOnlyFields({"Name", "BaseMoneyReward", "RewardProgression", "LoseRewardMultiplier",
                           "WinCrystalReward", "LoseCrystalReward"});
    RewardConfig config;
    config.Name = node.String("Name", false);
    // Money and crystals per level; the money grows by RewardProgression per level.
    config.BaseMoneyReward = node.Float("BaseMoneyReward", Range::Between(0.0, 1.0e6));
    // Zero is excluded because it would pay the base at level 1 and nothing from level 2 on.
    config.RewardProgression = node.Float("RewardProgression", Range::Above(0.0, 10.0));
    config.LoseRewardMultiplier = node.Float("LoseRewardMultiplier", Range::Between(0.0, 10.0));
    config.WinCrystalReward = node.Float("WinCrystalReward", Range::Between(0.0, 1.0e6));
    config.LoseCrystalReward = node.Float("LoseCrystalReward", Range::Between(0.0, 1.0e6));
    return config;
}

}  // namespace Korvane::Core
