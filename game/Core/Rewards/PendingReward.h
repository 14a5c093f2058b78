#pragma once
// What a finished level has earned until the player leaves its result window. It is stored with
// the finish (the same frame, so the same write of the preferences), so a game closed on the
// result screen, or in the second before it, pays the reward and moves the streak at the next
// start instead of losing both.

#include <optional>

#include "engine/storage/KeyValueStore.h"

namespace Korvane::Core {

struct PendingReward {
    static constexpr const char* OUTCOME_KEY = "PendingReward_Outcome";
    static constexpr const char* STREAK_KEY = "PendingReward_StreakDue";
    static constexpr const char* MONEY_KEY = "PendingReward_Money";
    static constexpr const char* CRYSTALS_KEY = "PendingReward_Crystals";
    static constexpr int VICTORY = 1;
    static constexpr int DEFEAT = 2;
    static constexpr Engine::FloatRange AMOUNT_RANGE{0.0f, 1e30f};

    bool isVictory = false;
    /// The streak step of this finish has not been made yet.
    bool isStreakDue = true;
    /// Known once the result panel has shown them.
    std::optional<float> money;
    std::optional<float> crystals;

    /// The reward owed by a level that has just finished (inside its finish event).
    static void Begin(bool isVictory);
    /// The panel has shown `money` and `crystals` and moved the streak.
    static void Shown(float money, float crystals);
    /// The player has left the result window: whatever was owed has been paid or declined.
    static void Clear();
    /// The reward still owed, if any (a damaged record reads as none).
    static std::optional<PendingReward> Read();
};

}  // namespace Korvane::Core
