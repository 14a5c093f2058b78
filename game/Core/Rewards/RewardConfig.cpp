#include "game/Core/Rewards/RewardConfig.h"

#include <cmath>

#include "engine/core/Errors.h"

namespace Korvane::Core {

namespace {

[[noreturn]] void NoRewardFor(Currencies currency) {
    throw Engine::ArgumentError("RewardConfig: no reward is implemented for currency " +
                                std::to_string(static_cast<int>(currency)));
}

}  // namespace

float RewardConfig::GetWinReward(Currencies currency, int level) const {
    switch (currency) {
        case Currencies::Soft:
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
    config.BaseMoneyReward = node.Float("BaseMoneyReward", Range::NonNegative());
    config.RewardProgression = node.Float("RewardProgression", Range::Positive());
    config.LoseRewardMultiplier = node.Float("LoseRewardMultiplier", Range::NonNegative());
    config.WinCrystalReward = node.Float("WinCrystalReward", Range::NonNegative());
    config.LoseCrystalReward = node.Float("LoseCrystalReward", Range::NonNegative());
    return config;
}

}  // namespace Korvane::Core
