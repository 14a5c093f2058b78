#include "game/Visual/VictoryScreenView.h"

#include "engine/core/Log.h"
#include "engine/storage/KeyValueStore.h"
#include "game/Core/Level/LevelDispatcher.h"
#include "game/Core/Rewards/RewardConfig.h"

namespace Korvane::Visual {

void VictoryScreenView::HandleLevelFinished(bool isVictory) {
    Core::LevelDispatcher& dispatcher = Dispatcher();
    if (!isVictory) {
        // Set, not counted: it tells that a level has been lost at all.
        Engine::KeyValueStore::Current().SetInt(LOSINGS_COUNT_KEY, 1);
        return;
    }
    if (dispatcher.IsTutorialLevel()) {
        Engine::Log::Info("victory screen view tutorial finished");
        // Once the dispatcher has counted this victory, so that the location built next is the
        // next level's and not the one just won again.
        _registeredToken =
            dispatcher.OnLevelFinishedRegistered.Add([this](bool) { GoStraightOn(); });
        return;
    }
    ShowRewards();
}

std::pair<float, float> VictoryScreenView::Rewards() const {
    // Read when the panel shows: by then the victory is counted, so this is the won level's
    // number plus one.
    const int level = Dispatcher().TotalLevelsCompleted() + 1;
    return {Config().GetWinReward(Core::Currencies::Soft, level),
            Config().GetWinReward(Core::Currencies::Hard, level)};
}

void VictoryScreenView::MoveStreak() {
    Dispatcher().IncrementLevel();
}

void VictoryScreenView::GoStraightOn() {
    Core::LevelDispatcher& dispatcher = Dispatcher();
    dispatcher.OnLevelFinishedRegistered.Remove(_registeredToken);
    _registeredToken = {};
    dispatcher.IncrementLevel();
    dispatcher.CreateLevel();
    dispatcher.InvokeOnLevelFinishWindowClosed();
}

void VictoryScreenView::OnDisable() {
    if (auto* dispatcher = LevelDispatcher.Get())
        dispatcher->OnLevelFinishedRegistered.Remove(_registeredToken);
    _registeredToken = {};
    ResultScreenView::OnDisable();
}

}  // namespace Korvane::Visual
