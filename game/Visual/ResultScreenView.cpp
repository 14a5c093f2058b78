#include "game/Visual/ResultScreenView.h"

#include "engine/core/Errors.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "game/Animations/TweenAnimationsDispatcher.h"
#include "game/Audio/SoundManager.h"
#include "game/Core/Level/LevelDispatcher.h"
#include "game/Core/Rewards/PendingReward.h"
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

void ResultScreenView::ShowRewards() {
    // Stored in the frame of the finish, so the same write that counts the level keeps it.
    Core::PendingReward::Begin(IsVictoryScreen());
    if (SFX) Audio::SoundManager::Play(SFX, 0.0f, false);
    Engine::Ref<ResultScreenView> self(this);
    Misc::ExecuteAfterDelay(Delay, [self] {
        ResultScreenView* screen = self.Get();
        if (!screen) return;
        if (auto* panel = screen->_tweenDispatcher.Get()) panel->Show();
        auto [money, crystals] = screen->Rewards();
        if (auto* plain = screen->RewardScreen.Get()) plain->Init(money, crystals);
        if (auto* wheel = screen->WheelView.Get()) wheel->Init(money, crystals);
        screen->MoveStreak();
        Core::PendingReward::Shown(money, crystals);
    });
}

// The game closed between the end of a level and leaving its result window: what the panel
// offered is paid as its plain claim pays it (the wheel needs an advertisement, and no provider
// answers), so nothing a finished level earned is lost.
void ResultScreenView::Start() {
    std::optional<Core::PendingReward> owed = Core::PendingReward::Read();
    if (!owed || owed->isVictory != IsVictoryScreen()) return;
    if (owed->isStreakDue) MoveStreak();
    auto [money, crystals] = owed->money ? std::pair(*owed->money, *owed->crystals) : Rewards();
    if (auto* plain = RewardScreen.Get()) {
        plain->Init(money, crystals);
        plain->ClaimReward();
    }
    Core::PendingReward::Clear();
    Engine::Log::Info(Engine::Format(
        "[ResultScreenView] paid the reward of the level finished before the game closed: {0} "
        "money, {1} crystals",
        money, crystals));
}

void ResultScreenView::RemapReferences(const Engine::ReferenceMap& map) {
    map.Remap(_tweenDispatcher);
    map.Remap(RewardScreen);
    map.Remap(WheelView);
}

}  // namespace Korvane::Visual
