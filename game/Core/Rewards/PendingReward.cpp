/*
 * Keeps at most one owed reward in the key-value store, where the outcome key alone decides
 * whether a record exists. A finish opens the record without amounts, the panel fills them in
 * later, and a read between the two returns a reward with both amounts empty.
 */
#include "game/Core/Rewards/PendingReward.h"

namespace Korvane::Core {
namespace {

Engine::KeyValueStore& Store() {
    return Engine::KeyValueStore::Current();
}

}  // namespace

void PendingReward::Begin(bool isVictory) {
    Engine::KeyValueStore& store = Store();
    store.SetInt(OUTCOME_KEY, isVictory ? VICTORY : DEFEAT);
    store.SetInt(STREAK_KEY, 1);
    // Amounts left by an earlier finish would otherwise be read as this one's.
    store.DeleteKey(MONEY_KEY);
    store.DeleteKey(CRYSTALS_KEY);
}

void PendingReward::Shown(float money, float crystals) {
    Engine::KeyValueStore& store = Store();
    // After Clear there is no outcome, so a late call leaves no stray amounts behind.
    if (!store.HasKey(OUTCOME_KEY)) return;
    store.SetInt(STREAK_KEY, 0);
    store.SetFloat(MONEY_KEY, money);
    store.SetFloat(CRYSTALS_KEY, crystals);
}

void PendingReward::Clear() {
    Engine::KeyValueStore& store = Store();
    for (const char* key : {OUTCOME_KEY, STREAK_KEY, MONEY_KEY, CRYSTALS_KEY})
        store.DeleteKey(key);
}

std::optional<PendingReward> PendingReward::Read() {
    const Engine::KeyValueStore& store = Store();
    const int outcome = store.GetInt(OUTCOME_KEY, 0, {0, DEFEAT});
    if (outcome == 0) return std::nullopt;
    PendingReward reward;
    reward.isVictory = outcome == VICTORY;
    reward.isStreakDue = store.GetInt(STREAK_KEY, 1, {0, 1}) == 1;
    // Lies below AMOUNT_RANGE, so a stored 0 crystals still counts as known.
    constexpr float ABSENT = -1.0f;
    const float money = store.GetFloat(MONEY_KEY, ABSENT, AMOUNT_RANGE);
    const float crystals = store.GetFloat(CRYSTALS_KEY, ABSENT, AMOUNT_RANGE);
    // Both or neither: half a record is worked out again from the level, as the panel would.
    if (money != ABSENT && crystals != ABSENT) {
        reward.money = money;
        reward.crystals = crystals;
    }
    return reward;
}

}  // namespace Korvane::Core
