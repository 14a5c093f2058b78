/*
 * Connects the end of a level to the reward panel. While enabled, the screen passes each finish to
 * the derived class's HandleLevelFinished, and ShowRewards carries out the shared sound, wait,
 * panel and reward steps for it.
 */
#include "game/Visual/ResultScreenView.h"

#include "engine/core/Errors.h"
#include "game/Animations/TweenAnimationsDispatcher.h"
#include "game/Audio/SoundManager.h"
#include "game/Core/Level/LevelDispatcher.h"
#include "game/Misc/DelayedAction.h"

namespace Korvane::Visual {

void ResultScreenView::Awake() {
    _tweenDispatcher = GetComponent<TweenAnimationsDispatcher>();
    if (!_tweenDispatcher)
        throw Engine::SetupError("ResultScreenView needs a panel dispatcher on its own object");
}

void ResultScreenView::OnEnable() {
    _finishedToken = Dispatcher().OnLevelFinished.Add(
        [this](bool isVictory) { HandleLevelFinished(isVictory); });
}

void ResultScreenView::OnDisable() {
    // Uses Get() instead of Dispatcher(), which would throw if the dispatcher is no longer there.
    if (auto* dispatcher = LevelDispatcher.Get())
        dispatcher->OnLevelFinished.Remove(_finishedToken);
    _finishedToken = {};
}

Core::LevelDispatcher& ResultScreenView::Dispatcher() const {
    if (!LevelDispatcher) throw Engine::SetupError("ResultScreenView: LevelDispatcher is not set");
    return *LevelDispatcher;
}

const Core::RewardConfig& ResultScreenView::Config() const {
    if (!RewardConfig) throw Engine::SetupError("ResultScreenView: RewardConfig is not set");
    return *RewardConfig;
}

void ResultScreenView::ShowRewards(std::function<std::pair<float, float>()> computeRewards,
                                   std::function<void()> after) {
    if (SFX) Audio::SoundManager::Play(SFX, 0.0f, false);
    // The screen may be destroyed during the wait, so the action holds a Ref instead of this. If
    // the screen is gone, neither computeRewards nor after runs.
    Engine::Ref<ResultScreenView> self(this);
    Misc::ExecuteAfterDelay(
        Delay, [self, computeRewards = std::move(computeRewards), after = std::move(after)] {
            ResultScreenView* screen = self.Get();
            if (!screen) return;
            if (auto* panel = screen->_tweenDispatcher.Get()) panel->Show();
            // Computed once, after the wait, so both widgets receive the same pair and the amounts
            // reflect the state at this moment, not at the finish event.
            auto [money, crystals] = computeRewards();
            if (auto* plain = screen->RewardScreen.Get()) plain->Init(money, crystals);
            if (auto* wheel = screen->WheelView.Get()) wheel->Init(money, crystals);
            after();
        });
}

void ResultScreenView::RemapReferences(const Engine::ReferenceMap& map) {
    map.Remap(_tweenDispatcher);
    map.Remap(RewardScreen);
    map.Remap(WheelView);
}

}  // namespace Korvane::Visual
