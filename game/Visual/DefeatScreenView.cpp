#include "game/Visual/DefeatScreenView.h"

#include "game/Core/Level/LevelDispatcher.h"
#include "game/Core/Rewards/RewardConfig.h"

namespace Korvane::Visual {

void DefeatScreenView::HandleLevelFinished(bool isVictory) {
    if (!isVictory) ShowRewards();
}

std::pair<float, float> DefeatScreenView::Rewards() const {
    // A defeat leaves the counter alone: this is the lost level's own number.
    const int level = Dispatcher().TotalLevelsCompleted() + 1;
    return {Config().GetLoseReward(Core::Currencies::Soft, level),
            Config().GetLoseReward(Core::Currencies::Hard, level)};
}

void DefeatScreenView::MoveStreak() {
    Dispatcher().SetFirstLevel();
}

}  // namespace Korvane::Visual
