/*
 * Reacts to a lost level by handing the result screen base two callbacks: one works out the soft
 * and hard rewards, the other resets the level streak.
 */
#include "game/Visual/DefeatScreenView.h"

#include "game/Core/Level/LevelDispatcher.h"
#include "game/Core/Rewards/RewardConfig.h"

namespace Korvane::Visual {

void DefeatScreenView::HandleLevelFinished(bool isVictory) {
    if (isVictory) return;
    Engine::Ref<Core::LevelDispatcher> dispatcherRef(&Dispatcher());
    // Kept as a bare pointer, so the config must outlive both callbacks.
    const Core::RewardConfig* config = &Config();
    ShowRewards(
        [dispatcherRef, config]() -> std::pair<float, float> {
            // A defeat leaves the counter alone: this is the lost level's own number.
            int level = dispatcherRef ? dispatcherRef->TotalLevelsCompleted() + 1 : 1;
            // With 10 levels completed the lost one is number 11, and both rewards are looked up
            // for 11. If the dispatcher is gone, level 1 is used.
            return {config->GetLoseReward(Core::Currencies::Soft, level),
                    config->GetLoseReward(Core::Currencies::Hard, level)};
        },
        [dispatcherRef] {
            if (dispatcherRef) dispatcherRef->SetFirstLevel();
        });
}

}  // namespace Korvane::Visual
