#include "game/Core/Rewards/RewardConfig.h"

#include <cmath>

#include "engine/core/Errors.h"
#include "engine/core/Format.h"
#include "game/Core/Level/LevelDispatcher.h"
#include "game/Core/Wallet/PlayerWallet.h"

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
    config.RewardProgression = node.Float("RewardProgression", Range::Above(0.0, 10.0));
    config.LoseRewardMultiplier = node.Float("LoseRewardMultiplier", Range::Between(0.0, 10.0));
    config.WinCrystalReward = node.Float("WinCrystalReward", Range::Between(0.0, 1.0e6));
    config.LoseCrystalReward = node.Float("LoseCrystalReward", Range::Between(0.0, 1.0e6));
    // Every reward the level counters can reach is a number, and the money of all victories
    // together fits in a balance; else a late profile fails at a reward nobody can mend.
    const int highest = LevelDispatcher::LEVEL_RANGE.max;  // the reward level of the last victory
    double victories = 0.0;
    for (int level = 1; level <= highest; ++level) {
        const float win = config.GetWinReward(Currencies::Soft, level);
        if (!std::isfinite(win) || !std::isfinite(config.GetLoseReward(Currencies::Soft, level)))
            node.Child("RewardProgression")
                .Fail(Engine::Format("the money of level {0} is not a finite number "
                                     "(2 x BaseMoneyReward x RewardProgression ^ {1})",
                                     level, level - 1));
        if (level > 1) victories += win;  // a victory pays at the won level + 1
    }
    if (victories > PlayerWallet::BALANCE_RANGE.max)
        node.Child("RewardProgression")
            .Fail(Engine::Format("the victories up to level {0} pay {1} money together, more than "
                                 "a balance holds ({2})",
                                 highest - 1, victories, PlayerWallet::BALANCE_RANGE.max));
    return config;
}

}  // namespace Korvane::Core
