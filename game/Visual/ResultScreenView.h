#pragma once
// What the victory and defeat screens share: they listen for the end of a level, sound, wait,
// show their panel and hand the rewards to the panel's two claim widgets. The reward is owed from
// the finish until the window is left; one still owed when the scene starts (the game closed on
// the result screen) is paid then, with its streak step.

#include <utility>

#include "engine/audio/AudioClip.h"
#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/Visual/RewardScreenView.h"
#include "game/Visual/SpinWheelView.h"

namespace Korvane {
class TweenAnimationsDispatcher;
}

namespace Korvane::Core {
class LevelDispatcher;
struct RewardConfig;
}  // namespace Korvane::Core

namespace Korvane::Visual {

class ResultScreenView : public Engine::Component {
public:
    Engine::Ref<Core::LevelDispatcher> LevelDispatcher;
    /// The run's reward asset (it outlives every scene).
    const Core::RewardConfig* RewardConfig = nullptr;
    Engine::Ref<RewardScreenView> RewardScreen;
    Engine::Ref<SpinWheelView> WheelView;
    /// Played when the level ends.
    Engine::AudioClipPtr SFX;
    /// Seconds of wall-clock time between the end of the level and the panel.
    float Delay = 1.0f;

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void RemapReferences(const Engine::ReferenceMap& map) override;

    /// Runs inside the dispatcher's finish event, before it counts the finish.
    virtual void HandleLevelFinished(bool isVictory) = 0;
    /// Records the reward as owed, plays the sound, then after `Delay` (at once, inside this
    /// call, when under a millisecond) shows the panel, hands `Rewards()` to both widgets and
    /// makes the streak step. A wait that has begun finishes even if this screen is disabled.
    void ShowRewards();
    /// True for the screen of won levels.
    virtual bool IsVictoryScreen() const = 0;
    /// Money and crystals of the level just finished, read once it has been counted.
    virtual std::pair<float, float> Rewards() const = 0;
    virtual void MoveStreak() = 0;

    Core::LevelDispatcher& Dispatcher() const;
    const Core::RewardConfig& Config() const;

private:
    Engine::Ref<TweenAnimationsDispatcher> _tweenDispatcher;
    Engine::EventToken _finishedToken;
};

}  // namespace Korvane::Visual
