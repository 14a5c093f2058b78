#pragma once
// What a finished level pays: money that grows with the level number and fixed crystals, for a
// victory and for a defeat.

#include <string>

#include "game/Core/Config/ConfigReader.h"
#include "game/Core/Wallet/Currencies.h"

namespace Korvane::Core {

struct RewardConfig {
    /// Every amount returned is doubled (the defeat money once, through the victory money).
    static constexpr float REWARD_FACTOR = 2.0f;

    std::string Name;
    float BaseMoneyReward = 10.0f;      // money for a victory at level number 1, before the factor
    float RewardProgression = 1.1f;     // growth of the money per level number
    float LoseRewardMultiplier = 0.5f;  // share of the victory money paid for a defeat
    float WinCrystalReward = 1.0f;      // crystals for a victory, before the factor
    float LoseCrystalReward = 0.0f;     // crystals for a defeat, before the factor

    /// `level` is the reward level (1 or more). Single precision throughout; a currency other
    /// than Soft or Hard is an argument error (it has no reward).
    float GetWinReward(Currencies currency, int level) const;
    float GetLoseReward(Currencies currency, int level) const;

    /// Amounts are non-negative and the growth factor positive.
    static RewardConfig Read(const ConfigReader::Node& node);
};

}  // namespace Korvane::Core
